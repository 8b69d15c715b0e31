#pragma once
#include "capture/AttributedString.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariantMap>

#include <optional>

namespace mendra {

class CaretField;

// Equal sequences of UTF-16 code units: no normalisation, the way a box compares its own text.
bool sameText(QStringView a, QStringView b);

// Which whole boxes may leave the machine, and which may be written back whole.
namespace CaretPolicy {

// In the order the checks meet them.
enum class Refusal {
    notText,
    secure,
    search,
    valueNotSettable,
    tooLarge,
    sensitive,
    formatted,
    selectionChanged,
    cannotCheck,
};

QString caseName(Refusal refusal);

// The largest whole box, in UTF-16 code units, by the box's own count and by its value.
inline constexpr qint64 limit = 4000;
inline constexpr QChar objectReplacement = QChar(0xFFFC);

const QSet<QString>& textRoles();
const QString& secureSubrole();
const QString& searchSubrole();
const QStringList& secretWords();
const QStringList& joinedShortSecrets();
const QSet<QString>& volatileKeys();
const QSet<QString>& structuralKeys();
const QStringList& structuralPrefixes();
const QStringList& fontTraitWords();

// The first refusal that applies, or nothing when the box may be captured.
std::optional<Refusal> check(CaretField& field);
bool isSecretLabel(const QString& label);
// True when the box (a CaretField or a BoxField) looks secret; nothing when its labels cannot be read.
template <typename Field>
std::optional<bool> sensitivity(Field& field)
{
    if (field.secureInputEnabled())
        return true;
    const std::optional<QStringList> labels = field.labels();
    if (!labels)
        return std::nullopt;
    for (const QString& label : *labels)
        if (isSecretLabel(label))
            return true;
    return false;
}
bool isSecretLabel(const QString& label);
// The label's words, lower-cased, split at non-alphanumerics and at camel-case humps.
QStringList words(const QString& label);
// Lower-cased, letters and numbers only.
QString normalised(const QString& text);
// No embedded object, no structure, no formatting, and every run alike once spell marks are ignored.
bool isPlain(const AttributedString& text);
bool isFormattedRun(const QVariantMap& attributes);
// Whether writing plain text over `span` of the box would flatten what it holds there: an embedded object or
// formatting. Nothing when its runs cannot be read.
std::optional<bool> flattens(CaretField& field, TextSpan span);

} // namespace CaretPolicy
} // namespace mendra
