#pragma once
#include "words/CharDiff.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace mendra {

// Spans a fix must hand back exactly as written: code, links, chat references, mentions, tags,
// emoji codes and the literal pieces a clipboard route marks as atomic. Every position counts
// user-perceived characters; a pattern match that ends or starts inside one is widened to it.
namespace ProtectedTokens {

// What keeping the protected spans did to one fix.
struct KeepResult {
    QString text;          // the fix with every change that touches a protected span undone
    bool undone = false;   // at least one change of the fix was undone or trimmed
    bool survived = false; // some change of the fix is still in `text`

    // The fix changed something and nothing of it survived: the run must not report "no changes".
    bool guarded() const { return undone && !survived; }
    friend bool operator==(const KeepResult&, const KeepResult&) = default;
};

// The protected ranges of `text`, merged.
QList<CharRange> ranges(const QString& text, const QStringList& literals);

// Sorted, non-empty, non-touching ranges covering the same positions.
QList<CharRange> merge(QList<CharRange> ranges);

// `fixed` with every change that touches a protected range of `original` undone; `fixed` itself
// when there is none. Every protected piece appears in the result as often as in the original: one the fix
// moved stays where the fix put it, one it dropped comes back once at its old place, and a copy the fix added
// is not taken.
QString keep(const QString& original, const QString& fixed, const QStringList& literals);
// The same, telling whether the fix survived.
KeepResult guard(const QString& original, const QString& fixed, const QStringList& literals);

// The same on texts already cut into characters, with the protected ranges given.
QString keep(const QList<QStringView>& original, const QList<QStringView>& fixed, const QList<CharRange>& tokens);

// How the fix as a whole stands to the protected pieces one of its hunks deletes and inserts (see keep).
struct Standing {
    // Protected ranges of the original the fix moved: it holds their text elsewhere, so they are never given
    // back at their old place.
    QList<CharRange> away;
    // The hunk inserts a protected piece the original does not have that often, or an edited one: its original
    // comes back.
    bool givesBack = false;
};

// What one hunk puts into the result: the original characters (less the ranges moved away) when it touches a
// protected range the fix does not hold elsewhere or must give its original back, else `inserted` without the
// word characters it would glue onto a neighbouring range.
QList<QStringView> resolve(const CharDiff::Hunk& hunk, const QList<QStringView>& a, const QList<QStringView>& inserted,
                           const QList<CharRange>& tokens, const Standing& standing = {});

} // namespace ProtectedTokens
} // namespace mendra
