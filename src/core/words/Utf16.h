#pragma once
#include <QString>
#include <QStringView>

namespace mendra {

// Slices of a text box's value taken in UTF-16 code units, as the box counts them.
namespace Utf16 {

// The units from `from` up to `to` (clamped to the text) as a well-formed string: a surrogate whose pair was cut
// off by a bound, or that never had one, becomes U+FFFD.
QString decoded(QStringView text, qsizetype from, qsizetype to);
QString decoded(QStringView units);

} // namespace Utf16
} // namespace mendra
