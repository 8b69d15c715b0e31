/*
 * Pins the arithmetic and wording behind a strip of daily bars and a row of seven streak tiles.
 * The functions under test are static and take plain values, so each test feeds numbers in and
 * compares the result, with no widget or clock. Bars are shaded against the busiest day and grow
 * in a staggered order; tiles fill backwards from today or yesterday and appear in turn.
 */
#include "home/ActivityStrip.h"
#include "home/StreakTiles.h"
#include "support/QtPrinters.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace mendra;

namespace {

// Turns a list of counts into consecutive days from Monday 14 December 2026, in UTC so that no
// daylight saving shift can move a date.
std::vector<DayCount> days(std::initializer_list<qint64> fixes)
{
    std::vector<DayCount> out;
    QDateTime day = QDateTime::fromString(QStringLiteral("2026-12-14T00:00:00Z"), Qt::ISODate);
    for (qint64 n : fixes) {
        out.push_back({day, n});
        day = day.addDays(1);
    }
    return out;
}

// Draws the tiles as text, so a failed comparison shows the pattern: three filled up to today
// reads "....###".
std::string tiles(const std::array<bool, 7>& filled)
{
    std::string s;
    for (bool f : filled)
        s += f ? '#' : '.';
    return s;
}

} // namespace

TEST(ActivityStrip, StreakLine)
{
    EXPECT_EQ(ActivityStrip::streakLine({0, false}), QStringLiteral("No streak yet: fix something today"));
    EXPECT_EQ(ActivityStrip::streakLine({-1, false}), QStringLiteral("No streak yet: fix something today"));
    EXPECT_EQ(ActivityStrip::streakLine({1, true}), QStringLiteral("1 day in a row"));
    EXPECT_EQ(ActivityStrip::streakLine({12, false}), QStringLiteral("12 days in a row"));
    EXPECT_EQ(ActivityStrip::eyebrow(28), QStringLiteral("Last 28 days"));
}

TEST(ActivityStrip, BarsAreShadedAgainstTheBusiestDay)
{
    EXPECT_EQ(ActivityStrip::peak({}), 0);
    EXPECT_EQ(ActivityStrip::peak(days({0, 4, 1, 0})), 4);
    EXPECT_EQ(ActivityStrip::barOpacity(4, 4), 1.0);
    // Both values fit a floor of 0.35 with the rest in proportion: 0.35 + 0.65 * 1/4 = 0.5125, and
    // 1.0 for the busiest day.
    EXPECT_DOUBLE_EQ(*ActivityStrip::barOpacity(1, 4), 0.5125);
    EXPECT_EQ(ActivityStrip::barOpacity(0, 4), std::nullopt);
    // No day with a fix: no division by zero, every bar in paperDeep.
    EXPECT_EQ(ActivityStrip::barOpacity(0, 0), std::nullopt);
    EXPECT_EQ(ActivityStrip::barsLabel(days({0, 4, 1, 0})), QStringLiteral("2 of the last 4 days had a fix"));
    EXPECT_EQ(ActivityStrip::barsLabel({}), QStringLiteral("0 of the last 0 days had a fix"));
}

TEST(ActivityStrip, BarsGrowOneAfterAnotherWithinTheIntro)
{
    EXPECT_DOUBLE_EQ(ActivityStrip::barStart(0, 28), 0.05);
    EXPECT_DOUBLE_EQ(ActivityStrip::barStart(27, 28), 0.575);
    // A single bar has no last bar to be spread towards, so it takes the first start and must not
    // divide by count - 1.
    EXPECT_DOUBLE_EQ(ActivityStrip::barStart(0, 1), 0.05);
    EXPECT_DOUBLE_EQ(ActivityStrip::barProgress(0, 28, 0.05), 0);
    // Growth takes 0.225 of the intro: 0.05 + 0.225 = 0.275 for the first bar, 0.575 + 0.225 = 0.8
    // for the last.
    EXPECT_DOUBLE_EQ(ActivityStrip::barProgress(0, 28, 0.275), 1);
    EXPECT_DOUBLE_EQ(ActivityStrip::barProgress(27, 28, 0.5), 0);
    EXPECT_DOUBLE_EQ(ActivityStrip::barProgress(27, 28, 0.8), 1);
    EXPECT_DOUBLE_EQ(ActivityStrip::barScale(0), 0.4);
    EXPECT_DOUBLE_EQ(ActivityStrip::barScale(1), 1);
}

TEST(ActivityStrip, BarTooltipNamesTheDayInTheUsersLocale)
{
    const DayCount monday = days({3})[0];
    EXPECT_EQ(ActivityStrip::barTooltip(monday, QLocale(QLocale::English, QLocale::UnitedKingdom)),
              QStringLiteral("Monday 14 Dec: 3 fixes"));
    // The date follows the locale while the count stays English, with the singular for 1.
    EXPECT_EQ(ActivityStrip::barTooltip({monday.date, 1}, QLocale(QLocale::German, QLocale::Germany)),
              QStringLiteral("Montag 14 Dez.: 1 fix"));
}

TEST(StreakTiles, FillBackFromTodayOrYesterday)
{
    const struct {
        Streak streak;
        const char* filled;
        bool outlined;
    } rows[] = {
        {{0, false}, ".......", true},
        {{3, false}, "...###.", true},
        {{3, true}, "....###", false},
        {{1, true}, "......#", false},
        {{6, false}, "######.", true},
        {{7, true}, "#######", false},
        {{40, false}, "######.", true},
    };
    // The last character is today. While today has no fix it stays empty and outlined, so even a
    // streak of 40 fills only six.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.filled);
        EXPECT_EQ(tiles(StreakTiles::filled(row.streak)), row.filled);
        EXPECT_EQ(StreakTiles::outlinesToday(row.streak), row.outlined);
    }
}

TEST(StreakTiles, FilledTilesAppearInTurnAndTheLastCompletesAtTheEnd)
{
    const auto start = StreakTiles::progress({3, true}, 0.45);
    EXPECT_EQ(start, (std::array<double, 7>{0, 0, 0, 0, 0, 0, 0}));
    const auto middle = StreakTiles::progress({3, true}, 0.67);
    EXPECT_DOUBLE_EQ(middle[4], 1); // the first filled tile: 0.45 + 0.22
    EXPECT_GT(middle[5], 0);
    EXPECT_LT(middle[5], 1);
    // The last tile has not begun: at the same length of 0.22 it would start at 0.78 to be
    // complete at 1.
    EXPECT_EQ(middle[6], 0);
    EXPECT_EQ(StreakTiles::progress({3, true}, 1), (std::array<double, 7>{0, 0, 0, 0, 1, 1, 1}));
    // One filled tile starts at 0.45 too.
    EXPECT_DOUBLE_EQ(StreakTiles::progress({1, false}, 0.67)[5], 1);
    EXPECT_EQ(StreakTiles::progress({0, false}, 1), (std::array<double, 7>{}));
    EXPECT_DOUBLE_EQ(StreakTiles::scale(0), 0.5);
}
