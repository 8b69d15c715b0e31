/*
 * Tests day streaks and the milestones that follow from them. The fixture puts per-day counters
 * into an in-memory store, the stats object counts back through them under a fixed clock and time
 * zone, and the notice is chosen from the day counts before and after a fix. That pair has to be
 * read on both sides of the recording, or no change would show. The tests without the fixture feed
 * plain day counts straight to the milestone functions.
 */
#include "fakes/RecordingMilestoneNotifier.h"
#include "fix/Settings.h"
#include "support/MemoryPreferenceStore.h"
#include "support/QtPrinters.h"
#include "words/FixStats.h"
#include "words/Milestones.h"
#include "words/Streak.h"

#include <gtest/gtest.h>

#include <QTimeZone>

using namespace mendra;

namespace {

// A null pointer stands for "no text", so the tables below can state a missing title or line as
// nullptr.
std::optional<QString> text(const char* s)
{
    return s ? std::optional(QString::fromUtf8(s)) : std::nullopt;
}

// A day counter store with "today" fixed at noon of 2026-06-10 in UTC-11.
class StreakTest : public ::testing::Test {
protected:
    // The zone is fixed so that day boundaries don't depend on the machine. The clock lambda reads
    // now at each call, so a test moves to another day by assigning to it.
    StreakTest() : stats(defaults, IsoCalendar{QTimeZone(QByteArray("Pacific/Pago_Pago"))}, [this] { return now; }) {}

    void fixOn(int dayOffset, qint64 fixes = 1)
    {
        // The day is taken in the same zone as the calendar of the stats, otherwise an offset
        // could land in a neighbouring bucket. The counter is written directly, which lets a test
        // fill past days that record() would not reach under the fixed clock.
        const QDate day = now.toTimeZone(QTimeZone(QByteArray("Pacific/Pago_Pago"))).date().addDays(dayOffset);
        defaults.setInteger(QStringLiteral("MendraStats.") + FixStats::dayBucket(day) + QStringLiteral(".fixes"), fixes);
    }

    // The stats hook of the shell: streak before, record, streak after, and the notice if one is due.
    void hook()
    {
        // Must be read before record(), because the first fix of a day already raises the streak.
        // A second fix on the same day gives equal counts, and then no notice is due.
        const qint64 before = stats.streak().days;
        stats.record(3, 1);
        const qint64 after = stats.streak().days;
        if (const auto notice = MilestoneNotice::toPost(before, after, defaults))
            notifier.post(*notice);
    }

    // The store and the clock value must stay declared ahead of stats: members are initialised in
    // declaration order, and the constructor of stats is handed both the store and a lambda that
    // reads now.
    MemoryPreferenceStore defaults;
    QDateTime now = QDateTime(QDate(2026, 6, 10), QTime(23, 0), QTimeZone::utc()); // 12:00 in Pago Pago
    FixStats stats;
    fakes::RecordingMilestoneNotifier notifier;
};

} // namespace

TEST_F(StreakTest, CountsBackFromTodayOrYesterdayUntilAnEmptyDay)
{
    struct Row {
        const char* name;
        std::vector<int> days; // offsets with fixes, 0 = today
        Streak expected;
    };
    // Both lists are longer than the count goes. It stops at 400 days including today, so a run
    // that ends yesterday gives 399.
    std::vector<int> lastFiveHundred, lastFiveHundredBeforeToday;
    for (int i = 0; i < 500; ++i) {
        lastFiveHundred.push_back(-i);
        lastFiveHundredBeforeToday.push_back(-1 - i);
    }
    const Row rows[] = {
        {"no fixes", {}, {0, false}},
        {"today only", {0}, {1, true}},
        {"yesterday and the day before", {-1, -2}, {2, false}},
        {"a gap of one day", {0, -2}, {1, true}},
        {"ended two days ago", {-2, -3}, {0, false}},
        {"500 days to today", lastFiveHundred, {400, true}},
        {"500 days to yesterday", lastFiveHundredBeforeToday, {399, false}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row needs an empty store, or days left by the row before would join its streak.
        for (const QString& k : defaults.keys())
            defaults.remove(k);
        for (int d : row.days)
            fixOn(d);
        EXPECT_EQ(stats.streak(), row.expected);
    }
}

TEST_F(StreakTest, AZeroOrNegativeCounterEndsTheStreak)
{
    // Yesterday's counter exists but holds 0, later -4. Either value counts as an empty day, so
    // the fix two days ago is not reached and the streak stays at 1.
    fixOn(0);
    fixOn(-1, 0);
    fixOn(-2);
    EXPECT_EQ(stats.streak(), (Streak{1, true}));
    fixOn(-1, -4);
    EXPECT_EQ(stats.streak(), (Streak{1, true}));
}

TEST_F(StreakTest, TheFirstFixOfTheThirdDayPostsOnceWhenTurnedOn)
{
    defaults.setBool(MendraSettings::milestoneNotificationsKey, true);
    // Two past days give a streak of 2 that does not yet include today. The first hook moves it
    // from 2 to 3, a milestone; the second sees 3 on both sides.
    fixOn(-1);
    fixOn(-2);
    EXPECT_EQ(stats.streak(), (Streak{2, false}));
    hook();
    EXPECT_EQ(stats.streak(), (Streak{3, true}));
    hook(); // a second fix the same day
    EXPECT_EQ(notifier.posted, QStringList{QStringLiteral("3 days in a row with Corvane.")});
}

TEST_F(StreakTest, NothingIsPostedForAFirstFixOrWithTheSettingOff)
{
    defaults.setBool(MendraSettings::milestoneNotificationsKey, true);
    hook(); // first fix ever: 0 -> 1
    EXPECT_TRUE(notifier.posted.isEmpty());

    // Together with the fix made today these five days make 6 in a row. The hook on the following
    // day goes from 6 to 7, which is a milestone, so the absent setting is the one thing that
    // keeps it silent.
    for (int d = -1; d >= -5; --d)
        fixOn(d);
    defaults.remove(MendraSettings::milestoneNotificationsKey);
    now = now.addDays(1); // the seventh day in a row, setting absent
    hook();
    EXPECT_EQ(stats.streak().days, 7);
    EXPECT_TRUE(notifier.posted.isEmpty());
}

TEST(Milestones, ReachedNextAndCrossed)
{
    struct Row {
        qint64 days;
        std::optional<int> reached, next;
    };
    // Empty braces mean no value: nothing is reached below 3, and nothing comes after 365. A count
    // on a milestone has reached it and looks to the one above, so 30 gives 30 and 50, while 29
    // gives 14 and 30.
    const Row rows[] = {{-1, {}, 3}, {0, {}, 3},     {2, {}, 3},       {3, 3, 7},       {29, 14, 30},
                        {30, 30, 50}, {364, 200, 365}, {365, 365, {}}, {500, 365, {}}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.days);
        EXPECT_EQ(Milestones::reached(r.days), r.reached);
        EXPECT_EQ(Milestones::next(r.days), r.next);
    }
    // The second count must be a milestone and lie above the first. 0 to 3 qualifies although it
    // skips days, while 8 to 7 lands on a milestone but falls.
    EXPECT_EQ(Milestones::crossed(6, 7), 7);
    EXPECT_EQ(Milestones::crossed(0, 3), 3);
    EXPECT_EQ(Milestones::crossed(7, 7), std::nullopt);
    EXPECT_EQ(Milestones::crossed(6, 8), std::nullopt); // a jump over a milestone
    EXPECT_EQ(Milestones::crossed(8, 7), std::nullopt);
    EXPECT_EQ(Milestones::crossed(364, 365), 365);
}

TEST(Milestones, StreakTexts)
{
    struct Row {
        qint64 days;
        const char* menu;
        const char* line;
    };
    const Row rows[] = {
        {0, nullptr, nullptr},
        {-2, nullptr, nullptr},
        {1, "Streak: 1 day", "First milestone: 3 days in a row."},
        {2, "Streak: 2 days", "First milestone: 3 days in a row."},
        {3, "Streak: 3 days", "Milestone: 3 days in a row. Next: 7."},
        {10, "Streak: 10 days", "Milestone: 7 days in a row. Next: 14."},
        {364, "Streak: 364 days", "Milestone: 200 days in a row. Next: 365."},
        {365, "Streak: 365 days", "Milestone: 365 days in a row."},
        {500, "Streak: 500 days", "Milestone: 365 days in a row."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.days);
        const Streak streak{r.days, false};
        EXPECT_EQ(streak.menuTitle(), text(r.menu));
        EXPECT_EQ(streak.milestoneLine(), text(r.line));
    }
}

TEST(Milestones, NoticeNeedsTheSettingAndAnExactHit)
{
    MemoryPreferenceStore defaults;
    // Nothing is stored yet, and a missing setting counts as off.
    EXPECT_EQ(MilestoneNotice::toPost(6, 7, defaults), std::nullopt);
    defaults.setBool(MendraSettings::milestoneNotificationsKey, false);
    EXPECT_EQ(MilestoneNotice::toPost(6, 7, defaults), std::nullopt);
    defaults.setBool(MendraSettings::milestoneNotificationsKey, true);
    EXPECT_EQ(MilestoneNotice::toPost(6, 7, defaults), text("7 days in a row with Corvane."));
    EXPECT_EQ(MilestoneNotice::toPost(364, 365, defaults), text("365 days in a row with Corvane."));
    EXPECT_EQ(MilestoneNotice::toPost(7, 7, defaults), std::nullopt);
    EXPECT_EQ(MilestoneNotice::toPost(7, 8, defaults), std::nullopt);
    EXPECT_EQ(MilestoneNotice::toPost(0, 1, defaults), std::nullopt);
}

TEST(Milestones, NotifierIdentifierAndPermissionLine)
{
    const QString a = QStringLiteral("3 days in a row with Corvane.");
    const QString id = MilestoneNotifier::identifier(a);
    EXPECT_TRUE(id.startsWith(QStringLiteral("milestone-")));
    // The prefix has 10 characters, so the rest starts at index 10 and must parse as a signed
    // 64-bit number. The same text has to give the same identifier again.
    bool isNumber = false;
    id.mid(10).toLongLong(&isNumber);
    EXPECT_TRUE(isNumber) << qPrintable(id);
    EXPECT_EQ(MilestoneNotifier::identifier(a), id);
    EXPECT_NE(MilestoneNotifier::identifier(QStringLiteral("7 days in a row with Corvane.")), id);

    EXPECT_EQ(MilestoneNotifier::permissionLine(true, std::nullopt),
              QStringLiteral("milestone notifications permission granted=true error=none"));
    EXPECT_EQ(MilestoneNotifier::permissionLine(false, QStringLiteral("no service")),
              QStringLiteral("milestone notifications permission granted=false error=no service"));
}
