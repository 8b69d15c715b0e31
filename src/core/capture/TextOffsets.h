#pragma once
#include "fix/TextSpan.h"

#include <QStringView>

#include <optional>

namespace mendra {

// The unit a toolkit counts text offsets in when it answers assistive technologies: UTF-16 code units (Qt) or
// Unicode code points (GTK, Chromium, and the accessibility protocol itself). Spans crossing into the core are
// always UTF-16.
enum class OffsetUnit { utf16, codePoint };

// Converts offsets between UTF-16 and a toolkit's unit over the text they count. The text may be a prefix of
// the box's value, as long as it reaches the offsets converted. An offset outside the text, or between the two
// halves of a surrogate pair, has no conversion.
namespace TextOffsets {

struct UnitRange {
    qint64 start = 0;
    qint64 end = 0;
    bool operator==(const UnitRange&) const = default;
};

std::optional<qint64> toUnit(QStringView text, qint64 utf16Index, OffsetUnit unit);
std::optional<qint64> fromUnit(QStringView text, qint64 offset, OffsetUnit unit);

// A span as a toolkit range; nothing when either edge has no conversion or the span is negative.
std::optional<UnitRange> toUnits(QStringView text, TextSpan span, OffsetUnit unit);
// A toolkit range as a span; nothing when either edge has no conversion or the end lies before the start.
std::optional<TextSpan> fromUnits(QStringView text, UnitRange range, OffsetUnit unit);

// How many units of `unit` the whole text counts.
qint64 length(QStringView text, OffsetUnit unit);

// A box's own count of its characters, `count` in `unit`, as UTF-16 code units over `text`, the box's value as
// read: the text's UTF-16 length when the two agree, off by as much as they disagree when they do not (what the
// text leaves out counting one unit a character). So a count compared with the text's length disagrees exactly
// when the box's count and its text do.
qint64 utf16Count(QStringView text, qint64 count, OffsetUnit unit);

} // namespace TextOffsets
} // namespace mendra
