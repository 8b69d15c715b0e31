#pragma once
#include <QString>
#include <QStringList>
#include <QStringView>

namespace mendra {

// The order stored word lists and tallies are sorted in: code points of the canonical composition (NFC), one
// by one, a prefix before any longer string. QString's own order compares UTF-16 units, which puts characters
// beyond U+FFFF before U+E000..U+FFFF.
namespace TextOrder {

// Negative, zero or positive, as for strcmp. Zero exactly when the texts are canonically equivalent.
int compare(QStringView a, QStringView b);
inline bool less(QStringView a, QStringView b) { return compare(a, b) < 0; }

// Code-point order of texts already in NFC (no normalisation).
int compareNormalised(QStringView a, QStringView b);

// Sorted ascending; canonically equivalent entries end up next to each other.
QStringList sorted(QStringList texts);

} // namespace TextOrder
} // namespace mendra
