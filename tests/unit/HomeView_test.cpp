/*
 * Checks the functions that turn numbers and dates into the texts of the Home view and the share
 * card. Grouped numbers feed the figures, whose shown value follows an animation progress while
 * their label and spoken text follow the final count. The share card uses the same grouping with
 * labels of its own and no progress. The functions get all their input as arguments, and the one
 * piece of global state touched, the default locale, is restored.
 */
#include "home/HomeView.h"
#include "home/ShareCard.h"
#include "support/QtPrinters.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace mendra;
using HomeView::Figure;
using HomeView::FigureKind;

TEST(HomeView, LargeNumbersAreGroupedWithFullStopsWhateverTheLocale)
{
    // The default locale is shared by the whole process, so it is saved and put back for later
    // tests. US English groups with commas, which would show up if grouped followed the locale.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const struct {
        qint64 value;
        const char* text;
    } rows[] = {{0, "0"},         {7, "7"},           {999, "999"},
                {1000, "1.000"},  {1234, "1.234"},    {12345, "12.345"},
                {999999, "999.999"}, {1234567, "1.234.567"}, {-4321, "-4.321"},
                {std::numeric_limits<qint64>::min(), "-9.223.372.036.854.775.808"}};
    // The smallest qint64 has no positive counterpart in its type, so it checks that the sign is
    // handled without negating the value as a qint64.
    for (const auto& row : rows)
        EXPECT_EQ(HomeView::grouped(row.value), QString::fromLatin1(row.text)) << row.value;
    QLocale::setDefault(saved);
}

// The label follows the final count, never the counted-up value; what is spoken is always the final number.
TEST(HomeView, FiguresCountUpUnderLabelsOfTheFinalCount)
{
    // Progress is held between 0 and 1 and NaN counts as 0: for a count of 12, -3 shows 0 and 7
    // shows 12. Halfway through 1234 shows 617, while the third text, the spoken one, already says
    // 1.234.
    const struct {
        FigureKind kind;
        qint64 count;
        double progress;
        Figure figure;
    } rows[] = {
        {FigureKind::fixes, 0, 1, {"0", "fixes", "0"}},
        {FigureKind::fixes, 1, 1, {"1", "fix", "1"}},
        {FigureKind::fixes, 1, 0.2, {"0", "fix", "1"}},
        {FigureKind::fixes, 1, 0.5, {"1", "fix", "1"}}, // halves away from zero
        {FigureKind::fixes, 1234, 1, {"1.234", "fixes", "1.234"}},
        {FigureKind::fixes, 1234, 0.5, {"617", "fixes", "1.234"}},
        {FigureKind::fixes, 12, -3, {"0", "fixes", "12"}},
        {FigureKind::fixes, 12, 7, {"12", "fixes", "12"}},
        {FigureKind::fixes, 12, std::nan(""), {"0", "fixes", "12"}},
        {FigureKind::wordsCorrected, 0, 1, {"0", "words corrected", "0"}},
        {FigureKind::wordsCorrected, 1, 0, {"0", "word corrected", "1"}},
        {FigureKind::wordsCorrected, 2, 1, {"2", "words corrected", "2"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.count);
        SCOPED_TRACE(row.progress);
        EXPECT_EQ(HomeView::figure(row.kind, row.count, row.progress), row.figure);
    }
    // The spoken label joins the final number and the label, so it is complete even when the shown
    // value is still 0.
    EXPECT_EQ(HomeView::figure(FigureKind::fixes, 1234, 0.1).accessibleLabel(), QStringLiteral("1.234 fixes"));
    EXPECT_EQ(HomeView::figure(FigureKind::wordsCorrected, 1, 0).accessibleLabel(), QStringLiteral("1 word corrected"));
}

TEST(HomeView, TheFiguresFinishCountingAtThreeQuartersOfTheIntro)
{
    EXPECT_DOUBLE_EQ(HomeView::figuresProgress(0), 0);
    EXPECT_DOUBLE_EQ(HomeView::figuresProgress(0.75), 1);
    EXPECT_DOUBLE_EQ(HomeView::figuresProgress(1), 1);
    // A straight line reaching 1 at 0.75 would give 0.3 / 0.75 = 0.4 here, so a larger value shows
    // the easing.
    EXPECT_GT(HomeView::figuresProgress(0.3), 0.4); // eased: fast at first
    EXPECT_LT(HomeView::figuresProgress(0.3), 1);
}

TEST(HomeView, WeekLabelIsTheIsoWeekNumberInTheCalendarsZone)
{
    const IsoCalendar utc{QTimeZone::utc()};
    const IsoCalendar auckland{QTimeZone(QByteArray("Pacific/Auckland"))};
    // An ISO week belongs to the year that holds its Thursday. For 1 January 2027 that is 31
    // December 2026, hence week 53, and week 1 starts on the Monday after.
    const struct {
        const char* moment;
        const IsoCalendar* calendar;
        const char* label;
    } rows[] = {
        {"2026-02-12T00:00:00Z", &utc, "Week 7"},
        {"2026-06-03T00:00:00Z", &utc, "Week 23"},
        {"2027-01-01T00:00:00Z", &utc, "Week 53"}, // a Friday: still the last week of 2026
        {"2027-01-04T00:00:00Z", &utc, "Week 1"},
        // Sunday evening in UTC is Monday morning in Auckland.
        {"2026-12-20T20:00:00Z", &utc, "Week 51"},
        {"2026-12-20T20:00:00Z", &auckland, "Week 52"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(HomeView::weekLabel(QDateTime::fromString(QString::fromLatin1(row.moment), Qt::ISODate),
                                      *row.calendar),
                  QString::fromLatin1(row.label))
            << row.moment;
}

TEST(HomeView, FooterSaysWhatIsSentWithTheText)
{
    const QString footer = HomeView::footer();
    // Only the opening sentence and one phrase are pinned, so the rest of the footer can be
    // reworded without touching this test.
    EXPECT_TRUE(footer.startsWith(QStringLiteral("These numbers and your corrections stay on this computer.")));
    EXPECT_TRUE(footer.contains(QStringLiteral("words from your list that appear in it or closely match it")));
    EXPECT_EQ(HomeView::copyLabel(false), QStringLiteral("Copy week as image"));
    EXPECT_EQ(HomeView::copyLabel(true), QStringLiteral("Copied"));
}

TEST(ShareCard, FiguresHaveTheirOwnLabelsAndNoCountUp)
{
    using F = ShareCard::Figure;
    // The three numbers of a week are fixes, words checked and corrections, in that order. The
    // first and last labels turn singular at 1, but "words checked" stays plural even then, unlike
    // the labels of the Home view.
    const struct {
        WeekStats week;
        std::array<F, 3> figures;
    } rows[] = {
        {{1, 0, 1}, {F{"1", "fix"}, F{"0", "words checked"}, F{"1", "correction"}}},
        {{0, 1, 2}, {F{"0", "fixes"}, F{"1", "words checked"}, F{"2", "corrections"}}},
        {{1234, 12345, 0}, {F{"1.234", "fixes"}, F{"12.345", "words checked"}, F{"0", "corrections"}}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ShareCard::figures(row.week), row.figures) << row.week.fixes;
    EXPECT_EQ(ShareCard::pixelWidth(), 792);
    EXPECT_EQ(ShareCard::eyebrow(), QStringLiteral("MY WEEK"));
}
