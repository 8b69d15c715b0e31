/*
 * Checks the rule that decides whether a menu bar item is out of sight, using hand-built
 * rectangles and no real window. Each call passes the item, the screen and the two optional areas
 * beside a notch, and the tests go from unmeasurable input through the screen edges to the gap
 * between those areas. Where the geometry can't be judged, the expected answer is "not hidden".
 */
#include "shell/MenuBarIcon.h"

#include <gtest/gtest.h>

#include <limits>

using namespace mendra;

namespace {

// Rectangles by their edges, y growing upwards.
QRectF span(double minX, double maxX, double minY, double maxY) { return {minX, minY, maxX - minX, maxY - minY}; }

const QRectF screen = span(0, 1440, 0, 900);
// An item 24 high at the top of the screen.
QRectF item(double minX, double maxX, double top = 900) { return span(minX, maxX, top - 24, top); }

} // namespace

TEST(MenuBarIcon, UnmeasurableItemsAreNotHidden)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(MenuBarIcon::isHidden(std::nullopt, screen, std::nullopt, std::nullopt));
    EXPECT_FALSE(MenuBarIcon::isHidden(item(10, 30), std::nullopt, std::nullopt, std::nullopt));
    // This item and the next lie left of the screen, so with a real size they would be hidden; the
    // zero width here and the zero height below are what turn the answer to false.
    EXPECT_FALSE(MenuBarIcon::isHidden(span(-50, -50, 876, 900), screen, std::nullopt, std::nullopt));
    EXPECT_FALSE(MenuBarIcon::isHidden(span(-50, -20, 900, 900), screen, std::nullopt, std::nullopt));
    // A width that is no number is not above 0.
    EXPECT_FALSE(MenuBarIcon::isHidden(QRectF(-50, 876, nan, 24), screen, std::nullopt, std::nullopt));
}

TEST(MenuBarIcon, ScreenEdgesAndMenuBarHeight)
{
    // An item 24 high may have its top as low as 900 - 2 * 24 = 852 and still count as shown,
    // while 851 is past the limit.
    const struct {
        const char* name;
        QRectF item;
        bool hidden;
    } cases[] = {
        {"one point past the left edge", item(-1, 23), true},
        {"flush with the left edge", item(0, 24), false},
        {"flush with the right edge", item(1416, 1440), false},
        {"one point past the right edge", item(1417, 1441), true},
        {"top exactly two heights down", item(100, 124, 852), false},
        {"top one point lower", item(100, 124, 851), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MenuBarIcon::isHidden(c.item, screen, std::nullopt, std::nullopt), c.hidden);
    }
}

TEST(MenuBarIcon, NotchGap)
{
    const QRectF left = span(0, 600, 876, 900);
    const QRectF right = span(780, 1440, 876, 900);
    // The item starts inside the left area but runs from 600 to 614 into the gap, and a partial
    // overlap is enough. The next two items just touch the gap at 600 and 780.
    EXPECT_TRUE(MenuBarIcon::isHidden(item(590, 614), screen, left, right));
    EXPECT_FALSE(MenuBarIcon::isHidden(item(560, 600), screen, left, right));
    EXPECT_FALSE(MenuBarIcon::isHidden(item(780, 800), screen, left, right));
    // Only with both areas is there a notch.
    EXPECT_FALSE(MenuBarIcon::isHidden(item(590, 614), screen, left, std::nullopt));
    // Areas that touch or overlap leave no gap.
    EXPECT_FALSE(MenuBarIcon::isHidden(item(590, 614), screen, left, span(600, 1440, 876, 900)));
    EXPECT_FALSE(MenuBarIcon::isHidden(item(590, 614), screen, left, span(500, 1440, 876, 900)));
}
