#pragma once
#include "fix/TextSpan.h"

#include <QHashFunctions>
#include <QList>
#include <QString>

#include <functional>
#include <utility>

namespace mendra {

// An original word and its fix: the unit of learning, "Keep mine" and the correction tally.
// Words are equal when canonically equivalent.
struct WordChange {
    QString original;
    QString fixed;

    friend bool operator==(const WordChange& a, const WordChange& b);
};
size_t qHash(const WordChange& change, size_t seed = 0);

// A change with the place of the fixed word in the fixed text (UTF-16 code units).
struct WordEdit {
    WordChange change;
    TextSpan at;

    friend bool operator==(const WordEdit&, const WordEdit&) = default;
};
size_t qHash(const WordEdit& edit, size_t seed = 0);

// Which words a fix changed: whitespace-separated tokens aligned by a longest common subsequence.
namespace WordChanges {

struct Token {
    QString text; // one whitespace-separated token, punctuation included
    qint64 at = 0; // UTF-16 offset of its first character
    friend bool operator==(const Token&, const Token&) = default;
};

// Table cells above which a fix is too different to break into words.
inline constexpr qint64 maxCells = 1'000'000;

QList<Token> tokens(const QString& text);
// The token without leading and trailing punctuation and symbols (but "@" and "#"), with the UTF-16
// offset of what remains; ("", 0) when no letter remains.
std::pair<QString, qint64> core(const QString& token);
// Single-word edits in the order of the fixed text; a word split or joined gives none.
QList<WordEdit> edits(const QString& before, const QString& fixed);
// The distinct changes of edits, in the order of first occurrence.
QList<WordChange> between(const QString& before, const QString& fixed);

} // namespace WordChanges
} // namespace mendra

template <>
struct std::hash<mendra::WordChange> {
    size_t operator()(const mendra::WordChange& c) const noexcept { return mendra::qHash(c); }
};
template <>
struct std::hash<mendra::WordEdit> {
    size_t operator()(const mendra::WordEdit& e) const noexcept { return mendra::qHash(e); }
};
