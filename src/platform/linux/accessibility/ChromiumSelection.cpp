/*
 * Tries the corrected reading first, then the reported one, and accepts whichever has the caret at
 * an end.
 */
#include "accessibility/ChromiumSelection.h"

namespace mendra::ChromiumSelection {

std::optional<TextOffsets::UnitRange> repaired(QStringView text, TextOffsets::UnitRange reported, qint64 caret)
{
    const auto atAnEnd = [caret](TextOffsets::UnitRange range) { return caret == range.start || caret == range.end; };
    // Read as UTF-16 offsets once more, the reported ends give the code points meant.
    const auto start = TextOffsets::fromUnit(text, reported.start, OffsetUnit::codePoint);
    // With an emoji, a and b, selecting b means 2 to 3 but is reported as 1 to 2; this turns 2
    // back into 3.
    const auto end = TextOffsets::fromUnit(text, reported.end, OffsetUnit::codePoint);
    const qint64 points = TextOffsets::length(text, OffsetUnit::codePoint);
    // In that text a correctly reported end of 3 would become 4, past its 3 code points, so the
    // correction is dropped.
    if (start && end && *end <= points) {
        const TextOffsets::UnitRange corrected{*start, *end};
        if (atAnEnd(corrected))
            return corrected;
    }
    if (atAnEnd(reported))
        return reported;
    return std::nullopt;
}

} // namespace mendra::ChromiumSelection
