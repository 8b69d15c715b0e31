/*
 * Checks the numbers and strings behind a card that lists word changes: its title and row count,
 * the timing of its animation, how two words share a row and where on the screens it goes. The
 * timing works in two stages: rowProgress turns the progress of the whole run into that of one
 * row, and rowFrame turns a row's progress into what is drawn.
 */
#include "shell/KeepHUDLayout.h"
#include "shell/Motion.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace mendra;

TEST(KeepHUDLayout, TitleRowsAndTheLineAboutMoreChanges)
{
    EXPECT_EQ(KeepHUDLayout::title(true), "Changed");
    EXPECT_EQ(KeepHUDLayout::title(false), "Dictionary");
    struct Row {
        qsizetype changes;
        int rows;
        std::optional<QString> more;
    };
    // Three rows are the limit; with five changes the extra line counts the other 5 - 3 = 2.
    const Row rows[] = {{0, 0, {}}, {1, 1, {}}, {3, 3, {}}, {4, 3, "and 1 more"}, {5, 3, "and 2 more"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.changes);
        EXPECT_EQ(KeepHUDLayout::visibleRows(r.changes), r.rows);
        EXPECT_EQ(KeepHUDLayout::moreLine(r.changes), r.more);
    }
    EXPECT_EQ(KeepHUDLayout::keepHint("colour"), "Puts back colour and adds it to your dictionary");
}

TEST(KeepHUDLayout, RowsShareTheRunStaggeredSoTheLastEndsWithIt)
{
    // Each further row adds 0.108 s, which is 0.12 of a single row's 0.9 s, so three rows take 0.9
    // + 2 * 0.108 = 1.116.
    EXPECT_NEAR(KeepHUDLayout::runSeconds(1), 0.9, 1e-12);
    EXPECT_NEAR(KeepHUDLayout::runSeconds(2), 1.008, 1e-12);
    EXPECT_NEAR(KeepHUDLayout::runSeconds(3), 1.116, 1e-12);

    // One row: its progress is the run's.
    for (double x : {0.0, 0.3, 1.0})
        EXPECT_DOUBLE_EQ(KeepHUDLayout::rowProgress(x, 0, 1), x);

    // Three rows start at 0, 0.12 and 0.24 of the run and each takes 0.76 of it.
    struct Row {
        double x;
        int i;
        double p;
    };
    // At x = 0.5 row 2 has run for 0.5 - 0.24 = 0.26 of its 0.76. Progress is held at 0 before a
    // row's start and at 1 after its end, even for x = 1.2.
    const Row rows[] = {
        {0, 0, 0}, {0.12, 1, 0}, {0.24, 2, 0}, {0.76, 0, 1}, {0.88, 1, 1}, {1, 2, 1},
        {0.5, 0, 0.5 / 0.76}, {0.5, 2, 0.26 / 0.76}, {0.1, 2, 0}, {1.2, 0, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "x " << r.x << " row " << r.i);
        EXPECT_NEAR(KeepHUDLayout::rowProgress(r.x, r.i, 3), r.p, 1e-12);
    }
}

TEST(KeepHUDLayout, ARowStrikesThenShowsTheArrowThenResolves)
{
    EXPECT_EQ(KeepHUDLayout::rowFrame(0), (KeepHUDLayout::RowFrame{0, 0, -4, 0}));
    EXPECT_EQ(KeepHUDLayout::rowFrame(1), (KeepHUDLayout::RowFrame{1, 1, 0, 1}));
    const auto mid = KeepHUDLayout::rowFrame(0.3);
    EXPECT_NEAR(mid.strike, 0.3 / 0.35, 1e-12);
    // Opacity and offset come from the same eased value, so the arrow arrives at offset 0 just as
    // it becomes opaque.
    EXPECT_NEAR(mid.arrowOpacity, Motion::curve(0.4), 1e-12);
    EXPECT_NEAR(mid.arrowOffsetX, -4 * (1 - Motion::curve(0.4)), 1e-12);
    EXPECT_EQ(mid.resolve, 0.0);
    EXPECT_EQ(KeepHUDLayout::rowFrame(0.45).arrowOpacity, 1.0);
    EXPECT_NEAR(KeepHUDLayout::rowFrame(0.65).resolve, 0.5, 1e-12);
}

TEST(KeepHUDLayout, WordsKeepTheirWidthsUntilTheRowIsTooNarrow)
{
    using W = std::pair<double, double>;
    EXPECT_EQ(KeepHUDLayout::wordWidths(30, 40, 100), (W{30, 40}));
    // The narrower one keeps its own up to half the room.
    EXPECT_EQ(KeepHUDLayout::wordWidths(30, 140, 100), (W{30, 70}));
    EXPECT_EQ(KeepHUDLayout::wordWidths(140, 30, 100), (W{70, 30}));
    // Both words are wider than half the room, so they split it evenly.
    EXPECT_EQ(KeepHUDLayout::wordWidths(80, 90, 100), (W{50, 50}));
    // Negative room gives zero widths, not negative ones.
    EXPECT_EQ(KeepHUDLayout::wordWidths(10, 10, -5), (W{0, 0}));
}

TEST(KeepHUDLayout, TheCardGoesTopRightOfTheScreenUnderThePointer)
{
    const QList<ScreenArea> screens{
        {QRect(0, 0, 1280, 800), QRect(0, 30, 1280, 770)},     // a panel along the top
        {QRect(1280, 0, 1920, 1080), QRect(1280, 0, 1860, 1080)}, // a dock on the right
    };
    const QSize card(324, 118);
    // The margin of 8 counts from the usable area, not the whole screen: 30 + 8 = 38 puts the card
    // below the panel.
    EXPECT_EQ(KeepHUDLayout::origin(card, screens, QPoint(100, 100)), QPoint(1280 - 324 - 8, 38));
    EXPECT_EQ(KeepHUDLayout::origin(card, screens, QPoint(2000, 500)), QPoint(1280 + 1860 - 324 - 8, 8));
    // A pointer on no screen: the first one.
    EXPECT_EQ(KeepHUDLayout::origin(card, screens, QPoint(-50, -50)), QPoint(1280 - 324 - 8, 38));
    EXPECT_EQ(KeepHUDLayout::origin(card, {}, QPoint(0, 0)), std::nullopt);
}
