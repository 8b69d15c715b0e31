// The parts of an accessible's calls that are worked out before anything is sent: where the pill's rectangle comes
// from, and whether an insertion's length can be told at all.
#include "accessibility/AtspiElement.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace mendra;

namespace {

// The rectangle of a selection is made from the boxes of its two end characters, whatever lies between them.
TEST(AtspiElement, TheSelectionsRectangleHoldsTheBoxesOfItsEnds)
{
    const struct {
        const char* name;
        std::optional<QRect> first;
        std::optional<QRect> last;
        std::optional<QRect> box;
    } cases[] = {
        {"on one line", QRect(100, 50, 10, 20), QRect(190, 50, 10, 20), QRect(100, 50, 100, 20)},
        {"over lines, the last end left of the first", QRect(300, 50, 10, 20), QRect(100, 250, 10, 20),
         QRect(100, 50, 210, 220)},
        {"one character", QRect(100, 50, 10, 20), QRect(100, 50, 10, 20), QRect(100, 50, 10, 20)},
        // A line's end may have no width; QRect::united would drop it.
        {"the last end a line's end, without width", QRect(100, 50, 10, 20), QRect(400, 90, 0, 20),
         QRect(100, 50, 300, 60)},
        {"the first end off screen, unanswered", std::nullopt, QRect(100, 250, 10, 20), QRect(100, 250, 10, 20)},
        {"the last end with no height", QRect(100, 50, 10, 20), QRect(0, 0, 0, 0), QRect(100, 50, 10, 20)},
        {"neither end answered", std::nullopt, std::nullopt, std::nullopt},
        {"neither end with a height", QRect(0, 0, 0, 0), QRect(5, 5, 5, 0), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AtspiElement::boxOfEnds(c.first, c.last), c.box);
    }
}

// An insertion's length is trusted by the toolkit that takes it: one whose unit is not known gets no insertion.
TEST(AtspiElement, AnInsertionsLengthIsCountedAsItsToolkitCountsOrNotSent)
{
    using L = AtspiElement::InsertLength;
    const struct {
        std::optional<QString> toolkit;
        std::optional<L> length;
    } cases[] = {
        {QStringLiteral("Qt"), L::utf16Units},
        {QStringLiteral("gtk"), L::utf8Bytes},
        {QStringLiteral("GTK"), L::utf8Bytes},
        {QStringLiteral("Chromium"), L::utf8Bytes},
        {QStringLiteral("Gecko"), L::utf8Bytes},
        {QStringLiteral("Flutter"), std::nullopt},
        {QStringLiteral("Java"), std::nullopt},
        {QString(), std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.toolkit.value_or(QStringLiteral("(unread)")).toStdString());
        EXPECT_EQ(AtspiElement::insertLengthOf(c.toolkit), c.length);
    }
}

} // namespace
