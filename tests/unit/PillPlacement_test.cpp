/*
 * Checks where the pill's top left corner goes, given the selection rectangle, the screens and the
 * pointer. Each row's expected point is written as the sum that produces it, for a fixed pill size
 * and two adjoining screens.
 */
#include "capture/CaretLocator.h"

#include <gtest/gtest.h>

using namespace mendra;

namespace {

const QSize pill(444, 44);
// A 1280 x 800 screen with a 32-point panel on top, and a second one to its right.
const ScreenArea left{QRect(0, 0, 1280, 800), QRect(0, 32, 1280, 768)};
const ScreenArea right{QRect(1280, 0, 1920, 1080), QRect(1280, 0, 1920, 1080)};

} // namespace

TEST(PillPlacement, PlacesThePillNextToTheSelection)
{
    struct Row {
        const char* name;
        std::optional<QRect> near;
        QList<ScreenArea> screens;
        QPoint pointer;
        QPoint expected;
    };
    // The pill sits 8 below the selection: 200 + 18 + 8 = 226. At y = 740 it would end at 766 + 44
    // = 810, past the screen's 800, so it goes above, to 688. Without a usable rectangle it is
    // centred 48 above the bottom edge: 1280 + 960 - 222 = 2018 on the right screen.
    const Row rows[] = {
        {"below the selection", QRect(100, 200, 60, 18), {left, right}, {}, {100, 226}},
        {"a caret without width still counts", QRect(100, 200, 0, 18), {left, right}, {}, {100, 226}},
        {"no room below: above it", QRect(100, 740, 60, 18), {left, right}, {}, {100, 740 - 8 - 44}},
        {"right edge: kept 8 inside", QRect(1200, 200, 60, 18), {left, right}, {}, {1280 - 444 - 8, 226}},
        {"left edge: kept 8 inside", QRect(-20, 200, 60, 18), {left, right}, {}, {8, 226}},
        {"under the top panel: kept 8 inside", QRect(100, 10, 60, 18), {left, right}, {}, {100, 40}},
        {"the first screen meeting it is used", QRect(1300, 500, 60, 18), {left, right}, {}, {1300, 526}},
        {"no selection: bottom centre of the pointer's screen", std::nullopt, {left, right}, {2000, 10},
         {1280 + 960 - 222, 1080 - 48 - 44}},
        {"no selection, pointer off every screen: the primary", std::nullopt, {left, right}, {-50, -50},
         {640 - 222, 800 - 48 - 44}},
        {"a flat rectangle counts as none", QRect(100, 200, 60, 0), {left, right}, {10, 10},
         {640 - 222, 800 - 48 - 44}},
        {"a rectangle on no screen falls back", QRect(5000, 5000, 60, 18), {left, right}, {2000, 10},
         {1280 + 960 - 222, 1080 - 48 - 44}},
        {"no screen at all", QRect(100, 200, 60, 18), {}, {}, {0, 0}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(PillPlacement::origin(pill, r.near, r.screens, r.pointer), r.expected);
    }
}

TEST(PillPlacement, AnAreaTooSmallKeepsThePillAgainstTheUpperBound)
{
    // Neither axis has room here: x ends at -152 and y at -2, although the lower bound is 8 for
    // both.
    const ScreenArea tiny{QRect(0, 0, 300, 50), QRect(0, 0, 300, 50)};
    // Lower bound first (8), then the upper one (300 - 444 - 8) wins.
    EXPECT_EQ(PillPlacement::origin(pill, QRect(10, 10, 5, 5), {tiny}, {}), QPoint(300 - 444 - 8, 50 - 44 - 8));
}
