/*
 * Converts offsets by walking the text from its start, counting a surrogate pair as one code point
 * and a lone surrogate as one too. Ranges are converted edge by edge, so one edge without a
 * conversion fails the whole range.
 */
#include "capture/TextOffsets.h"

#include "capture/SelectionValueWrite.h"

namespace mendra::TextOffsets {

namespace {

bool pairAt(QStringView text, qsizetype i)
{
    return text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
}

} // namespace

std::optional<qint64> toUnit(QStringView text, qint64 utf16Index, OffsetUnit unit)
{
    if (utf16Index < 0 || utf16Index > text.size() || SelectionValueWrite::splitsSurrogatePair(text, utf16Index))
        return std::nullopt;
    if (unit == OffsetUnit::utf16)
        return utf16Index;
    // The code points before the index are the length of that prefix: for a letter, a pair and a
    // letter, index 3 gives 2.
    return length(text.first(utf16Index), OffsetUnit::codePoint);
}

std::optional<qint64> fromUnit(QStringView text, qint64 offset, OffsetUnit unit)
{
    if (offset < 0)
        return std::nullopt;
    if (unit == OffsetUnit::utf16) {
        if (offset > text.size() || SelectionValueWrite::splitsSurrogatePair(text, offset))
            return std::nullopt;
        return offset;
    }
    qsizetype i = 0;
    // Each step consumes one code point. For a letter, a pair and a letter, offset 2 stops at
    // index 3, offset 3 at the end, and offset 4 runs out of text.
    for (qint64 seen = 0; seen < offset; ++seen) {
        if (i >= text.size())
            return std::nullopt;
        i += pairAt(text, i) ? 2 : 1;
    }
    return i;
}

std::optional<UnitRange> toUnits(QStringView text, TextSpan span, OffsetUnit unit)
{
    if (span.location < 0 || span.length < 0 || span.length > text.size())
        return std::nullopt;
    const auto start = toUnit(text, span.location, unit);
    const auto end = toUnit(text, span.location + span.length, unit);
    if (!start || !end)
        return std::nullopt;
    return UnitRange{*start, *end};
}

std::optional<TextSpan> fromUnits(QStringView text, UnitRange range, OffsetUnit unit)
{
    if (range.end < range.start)
        return std::nullopt;
    const auto start = fromUnit(text, range.start, unit);
    const auto end = fromUnit(text, range.end, unit);
    if (!start || !end)
        return std::nullopt;
    return TextSpan{*start, *end - *start};
}

qint64 length(QStringView text, OffsetUnit unit)
{
    if (unit == OffsetUnit::utf16)
        return text.size();
    qint64 count = 0;
    for (qsizetype i = 0; i < text.size(); i += pairAt(text, i) ? 2 : 1)
        ++count;
    return count;
}

qint64 utf16Count(QStringView text, qint64 count, OffsetUnit unit)
{
    // A letter and a pair are 3 units but 2 code points, so a box count of 2 gives 3, and a count
    // of 5 gives 6.
    return text.size() + (count - length(text, unit));
}

} // namespace mendra::TextOffsets
