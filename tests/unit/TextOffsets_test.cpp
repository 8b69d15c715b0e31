#include "capture/TextOffsets.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace mendra;
using TextOffsets::UnitRange;

namespace {

// "Ths is a tst 😀 of teh box.": the emoji is one code point at 13 and two UTF-16 units at 13 and 14.
const QString emojiText = QStringLiteral("Ths is a tst \U0001F600 of teh box.");

struct SpanCase {
    const char* name;
    QString text;
    TextSpan span;
    std::optional<UnitRange> codePoints; // the range a GTK box counts; nothing when the span must be refused
};

} // namespace

TEST(TextOffsets, SpansConvertBothWaysOrAreRefused)
{
    const QString family = QStringLiteral("a\U0001F468\u200D\U0001F469\u200D\U0001F467b"); // ZWJ family
    const SpanCase cases[] = {
        {"plain text needs no conversion", QStringLiteral("teh cat"), {4, 3}, UnitRange{4, 7}},
        {"empty text, caret at 0", QString(), {0, 0}, UnitRange{0, 0}},
        {"caret at the very end", emojiText, {27, 0}, UnitRange{26, 26}},
        {"selection after the emoji", emojiText, {16, 2}, UnitRange{15, 17}},
        {"selection holding the emoji", emojiText, {13, 4}, UnitRange{13, 16}},
        {"selection ending just before the emoji", emojiText, {9, 4}, UnitRange{9, 13}},
        {"combining marks count one unit each", QStringLiteral("cafe\u0301 noir"), {6, 4}, UnitRange{6, 10}},
        {"a ZWJ sequence counts its code points", family, {1, 8}, UnitRange{1, 6}},
        {"start inside the emoji", emojiText, {14, 3}, std::nullopt},
        {"end inside the emoji", emojiText, {10, 4}, std::nullopt},
        {"beyond the end", emojiText, {20, 8}, std::nullopt},
        {"negative location", emojiText, {-1, 2}, std::nullopt},
        {"negative length", emojiText, {4, -2}, std::nullopt},
    };
    for (const SpanCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextOffsets::toUnits(c.text, c.span, OffsetUnit::codePoint), c.codePoints);
        if (c.codePoints) {
            EXPECT_EQ(TextOffsets::fromUnits(c.text, *c.codePoints, OffsetUnit::codePoint), c.span);
        }
        // A Qt box counts in UTF-16 already: the same span, or the same refusal.
        const auto utf16 = TextOffsets::toUnits(c.text, c.span, OffsetUnit::utf16);
        EXPECT_EQ(utf16.has_value(), c.codePoints.has_value());
        if (utf16) {
            EXPECT_EQ(*utf16, (UnitRange{c.span.location, c.span.location + c.span.length}));
            EXPECT_EQ(TextOffsets::fromUnits(c.text, *utf16, OffsetUnit::utf16), c.span);
        }
    }
}

TEST(TextOffsets, ToolkitRangesThatCannotBeSpansAreRefused)
{
    // A Qt range that cuts the emoji, a GTK range past the end, a reversed range.
    EXPECT_EQ(TextOffsets::fromUnits(emojiText, {14, 16}, OffsetUnit::utf16), std::nullopt);
    EXPECT_EQ(TextOffsets::fromUnits(emojiText, {20, 27}, OffsetUnit::codePoint), std::nullopt);
    EXPECT_EQ(TextOffsets::fromUnits(emojiText, {5, 4}, OffsetUnit::codePoint), std::nullopt);
    EXPECT_EQ(TextOffsets::fromUnits(emojiText, {-1, 4}, OffsetUnit::codePoint), std::nullopt);
    // The same range read against the whole value and against the prefix that reaches it agree.
    EXPECT_EQ(TextOffsets::fromUnits(QStringView(emojiText).first(17), {13, 16}, OffsetUnit::codePoint),
              (TextSpan{13, 4}));
}

TEST(TextOffsets, LengthCountsTheToolkitsUnits)
{
    EXPECT_EQ(TextOffsets::length(emojiText, OffsetUnit::codePoint), 26);
    EXPECT_EQ(TextOffsets::length(emojiText, OffsetUnit::utf16), 27);
    EXPECT_EQ(TextOffsets::length(QString(), OffsetUnit::codePoint), 0);
}

// A box's count against its value, like with like: they agree only when the box counts what was read.
TEST(TextOffsets, ABoxsCountInUtf16DisagreesWithItsValueExactlyWhenTheBoxDoes)
{
    const struct {
        const char* name;
        qint64 count;
        OffsetUnit unit;
        qint64 expected;
    } cases[] = {
        {"code points that agree", 26, OffsetUnit::codePoint, 27},
        {"code points over hidden text", 38, OffsetUnit::codePoint, 39},
        {"code points short of the value", 20, OffsetUnit::codePoint, 21},
        {"UTF-16 units as they are", 27, OffsetUnit::utf16, 27},
        {"UTF-16 units that disagree", 30, OffsetUnit::utf16, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextOffsets::utf16Count(emojiText, c.count, c.unit), c.expected);
    }
}
