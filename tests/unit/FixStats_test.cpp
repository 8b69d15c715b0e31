/*
 * Checks the usage counters: each recorded fix adds to a week, an all-time and a day counter in a
 * preference store, and the summaries are read back from those same keys. Which week and day a fix
 * falls in depends on the injected clock and on the calendar's time zone, so the tests move the
 * clock across midnights, week ends and New Year. Some write the store directly to stand for
 * earlier or hand-edited values. The last tests cover the menu title and the word count, which
 * need no store.
 */
#include "support/MemoryPreferenceStore.h"
#include "support/QtPrinters.h"
#include "words/FixStats.h"

#include <gtest/gtest.h>

#include <QTimeZone>

#include <algorithm>

using namespace mendra;

namespace {

QTimeZone zone(const char* id)
{
    const QTimeZone z{QByteArray(id)};
    // EXPECT does not stop the test, so an id the system's time zone data lacks is reported here
    // by name and the zone is returned all the same.
    EXPECT_TRUE(z.isValid()) << id;
    return z;
}

QDateTime at(const char* iso, const QTimeZone& z)
{
    QDateTime d = QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate);
    // The text has no offset and parses as local time. setTimeZone keeps the date and clock time
    // and only swaps the zone, so the result does not depend on the machine's own zone.
    d.setTimeZone(z);
    return d;
}

// Counters in memory and a clock the test sets.
class FixStatsTest : public ::testing::Test {
protected:
    // The clock reads the member at each call, so assigning now moves the time for stats. The
    // default zone lets TEST_F build the fixture without arguments, while a derived fixture can
    // pass another.
    explicit FixStatsTest(QTimeZone z = QTimeZone::utc()) : tz(z), stats(defaults, IsoCalendar{tz}, [this] { return now; }) {}

    // -1 stands for a key with no integer, so a counter never written is told apart from one at 0.
    qint64 stored(const QString& key) const { return defaults.integer(key).value_or(-1); }
    QStringList statsKeys() const
    {
        QStringList keys = defaults.keys();
        keys.sort();
        return keys;
    }

    QTimeZone tz;
    MemoryPreferenceStore defaults;
    QDateTime now = at("2026-12-15T10:00:00", QTimeZone::utc());
    // Declared last because members are built in order: it takes the store and the zone, and its
    // clock reads now.
    FixStats stats;
};

} // namespace

TEST(FixStatsBuckets, WeekAndDayOfTheMomentInTheCalendarsZone)
{
    struct Row {
        const char* zone;
        const char* moment; // in UTC
        const char* week;
        const char* day;
    };
    const Row rows[] = {
        {"UTC", "2026-12-15T12:00:00", "2026-W51", "day.2026-12-15"},
        // ISO week-numbering years differ from calendar years around New Year.
        {"UTC", "2024-12-30T08:00:00", "2025-W01", "day.2024-12-30"},
        {"UTC", "2027-01-01T08:00:00", "2026-W53", "day.2027-01-01"},
        {"UTC", "2027-01-04T00:00:00", "2027-W01", "day.2027-01-04"},
        // Sunday noon in UTC is already Monday in Kiritimati (UTC+14) and still Sunday morning in Pago Pago (UTC-11).
        {"Pacific/Kiritimati", "2024-12-29T12:00:00", "2025-W01", "day.2024-12-30"},
        {"Pacific/Pago_Pago", "2024-12-29T12:00:00", "2024-W52", "day.2024-12-29"},
        {"Pacific/Pago_Pago", "2027-01-01T10:00:00", "2026-W53", "day.2026-12-31"},
        {"Pacific/Kiritimati", "2026-12-31T10:00:00", "2026-W53", "day.2027-01-01"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.zone) + " " + row.moment);
        // A new store for each row, so both counters must be exactly 1 even where rows share a
        // week or a day.
        MemoryPreferenceStore defaults;
        const QDateTime moment = at(row.moment, QTimeZone::utc());
        FixStats stats(defaults, IsoCalendar{zone(row.zone)}, [&] { return moment; });
        stats.record(4, 1);
        const QString week = QString::fromLatin1(row.week);
        const QString day = QString::fromLatin1(row.day);
        EXPECT_EQ(stats.weekBucket(moment), week);
        EXPECT_EQ(stats.dayBucket(moment), day);
        EXPECT_EQ(defaults.integer(QStringLiteral("MendraStats.") + week + QStringLiteral(".fixes")), 1);
        EXPECT_EQ(defaults.integer(QStringLiteral("MendraStats.") + day + QStringLiteral(".fixes")), 1);
    }
}

TEST(FixStatsBuckets, AMomentTheCalendarCannotPlaceCountsUnderZeroes)
{
    MemoryPreferenceStore defaults;
    // A default QDateTime is invalid. The fix is still counted, under keys of zeroes, and adds no
    // day to the streak.
    FixStats stats(defaults, IsoCalendar{QTimeZone::utc()}, [] { return QDateTime(); });
    stats.record(1, 0);
    EXPECT_EQ(defaults.integer(QStringLiteral("MendraStats.0000-W00.fixes")), 1);
    EXPECT_EQ(defaults.integer(QStringLiteral("MendraStats.day.0000-00-00.fixes")), 1);
    EXPECT_EQ(stats.streak(), Streak{});
}

TEST_F(FixStatsTest, RecordCountsTheWeekAllTimeAndTheDaysFixesOnly)
{
    stats.record(12, 3);
    now = now.addSecs(3600);
    stats.record(5, 0);

    // Comparing the whole key list also shows that the day gets no words or corrections counter.
    const QStringList expected = {
        "MendraStats.2026-W51.corrections", "MendraStats.2026-W51.fixes", "MendraStats.2026-W51.words",
        "MendraStats.all.corrections",      "MendraStats.all.fixes",      "MendraStats.all.words",
        "MendraStats.day.2026-12-15.fixes",
    };
    EXPECT_EQ(statsKeys(), expected);
    EXPECT_EQ(stored("MendraStats.day.2026-12-15.fixes"), 2);
    EXPECT_EQ(stats.thisWeek(), (WeekStats{2, 17, 3}));
    EXPECT_EQ(stats.allTime(), (WeekStats{2, 17, 3}));
}

TEST_F(FixStatsTest, CountersAddToWhatIsStoredAndANewWeekStartsEmpty)
{
    // Only the fixes counter exists beforehand, so all time ends at 40 + 1 fixes, while words and
    // corrections start from nothing.
    defaults.setInteger(QStringLiteral("MendraStats.all.fixes"), 40);
    now = at("2026-12-20T23:59:50", QTimeZone::utc()); // Sunday
    stats.record(3, 1);
    EXPECT_EQ(stats.thisWeek(), (WeekStats{1, 3, 1}));

    now = at("2026-12-21T00:00:00", QTimeZone::utc()); // the first moment of Monday
    // Nothing is recorded in between: moving the clock is enough, because thisWeek() picks its
    // keys by the current time.
    EXPECT_EQ(stats.thisWeek(), WeekStats{});
    EXPECT_EQ(stats.allTime(), (WeekStats{41, 3, 1}));
}

// Counters the user edited by hand: a whole number in another form counts on; anything else is kept aside and
// the count starts again.
TEST_F(FixStatsTest, HandEditedCountersCountOnOrAreKeptAside)
{
    defaults.setDouble(QStringLiteral("MendraStats.all.fixes"), 12.0);
    defaults.setString(QStringLiteral("MendraStats.all.words"), QStringLiteral("12"));
    defaults.setString(QStringLiteral("MendraStats.all.corrections"), QStringLiteral("many"));
    defaults.setDouble(QStringLiteral("MendraStats.2026-W51.fixes"), 2.5);
    // Reading takes 12.0 and "12" as 12, and counts the text "many" as 0.
    EXPECT_EQ(stats.allTime(), (WeekStats{12, 12, 0}));

    // Writing is what moves an unusable value to a ".unreadable.0" key, with its type kept, before
    // the counter restarts: "many" gives way to 0 + 1 and 2.5 to 1, while the usable ones go on to
    // 12 + 1 and 12 + 3.
    stats.record(3, 1);
    EXPECT_EQ(stored(QStringLiteral("MendraStats.all.fixes")), 13);
    EXPECT_EQ(stored(QStringLiteral("MendraStats.all.words")), 15);
    EXPECT_EQ(stored(QStringLiteral("MendraStats.all.corrections")), 1);
    EXPECT_EQ(defaults.string(QStringLiteral("MendraStats.all.corrections.unreadable.0")), QStringLiteral("many"));
    EXPECT_EQ(stored(QStringLiteral("MendraStats.2026-W51.fixes")), 1);
    EXPECT_EQ(defaults.number(QStringLiteral("MendraStats.2026-W51.fixes.unreadable.0")), 2.5);
}

TEST_F(FixStatsTest, AKeptClassCountsInTheWeekCurrentWhenItIsRecorded)
{
    now = at("2026-12-20T23:59:50", QTimeZone::utc()); // Sunday of 2026-W51
    stats.record(3, 1);
    EXPECT_EQ(stats.thisWeekKept(), KeptCounts{});
    // 23:59:50 plus 30 seconds is 00:00:20 on Monday. The fix stays in week 51 and its outcome
    // goes to week 52, so the two counts of one week need not match.
    now = now.addSecs(30); // the kept tracker's look, in Monday of 2026-W52
    stats.record(KeptClass::undone);
    stats.record(KeptClass::kept);
    stats.record(KeptClass::kept);

    EXPECT_EQ(stats.thisWeekKept(), (KeptCounts{2, 1, 0, 0}));
    EXPECT_EQ(stored("MendraStats.2026-W51.fixes"), 1);
    EXPECT_EQ(stored("MendraStats.2026-W52.kept-kept"), 2);
    EXPECT_EQ(stored("MendraStats.all.kept-undone"), 1);
    EXPECT_FALSE(defaults.contains(QStringLiteral("MendraStats.2026-W51.kept-kept")));
    EXPECT_FALSE(defaults.contains(QStringLiteral("MendraStats.day.2026-12-21.fixes"))); // kept never counts a day
    // One more of each class turns 2, 1, 0, 0 into 3, 2, 1, 1. It also ties each raw value to its
    // stored key, so renaming a raw value would cut off the counts already kept.
    for (KeptClass c : KeptClass::allCases()) {
        stats.record(c);
        EXPECT_TRUE(defaults.contains(QStringLiteral("MendraStats.2026-W52.kept-") + c.rawValue()));
    }
    EXPECT_EQ(stats.thisWeekKept(), (KeptCounts{3, 2, 1, 1}));
}

TEST_F(FixStatsTest, ActivityListsTheLastDaysOldestFirst)
{
    EXPECT_TRUE(stats.activity(0).empty());
    EXPECT_TRUE(stats.activity(-3).empty());

    defaults.setInteger(QStringLiteral("MendraStats.day.2026-12-15.fixes"), 4);
    defaults.setInteger(QStringLiteral("MendraStats.day.2026-12-13.fixes"), 2);
    defaults.setInteger(QStringLiteral("MendraStats.day.2026-11-17.fixes"), 9); // 29 days back: outside

    const std::vector<DayCount> one = stats.activity(1);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0], (DayCount{at("2026-12-15T00:00:00", QTimeZone::utc()), 4}));

    // Today is one of the 28, so the list starts 27 days earlier, on 18 November. Index 27 is 15
    // December, which puts the 13th at 25 and the empty 14th at 26.
    const std::vector<DayCount> month = stats.activity(28);
    ASSERT_EQ(month.size(), 28u);
    EXPECT_EQ(month.front().date, at("2026-11-18T00:00:00", QTimeZone::utc()));
    EXPECT_EQ(month.back().date, at("2026-12-15T00:00:00", QTimeZone::utc()));
    EXPECT_EQ(month[25].fixes, 2);
    EXPECT_EQ(month[26].fixes, 0);
    qint64 total = 0;
    for (const DayCount& d : month)
        total += d.fixes;
    // 4 + 2: days without a counter are listed with 0, and the 9 from 17 November stays out.
    EXPECT_EQ(total, 6);
}

namespace {
class FarZoneStats : public FixStatsTest {
protected:
    // Only the calendar's zone changes; tests still give the clock in UTC.
    FarZoneStats() : FixStatsTest(zone("Pacific/Kiritimati")) {}
};
} // namespace

TEST_F(FarZoneStats, DaysAreTheZonesCalendarDays)
{
    now = at("2026-12-31T10:00:00", QTimeZone::utc()); // already 1 January 2027 in UTC+14
    stats.record(1, 0);
    const std::vector<DayCount> days = stats.activity(2);
    ASSERT_EQ(days.size(), 2u);
    EXPECT_EQ(days[0], (DayCount{at("2026-12-31T00:00:00", tz), 0}));
    EXPECT_EQ(days[1], (DayCount{at("2027-01-01T00:00:00", tz), 1}));
    // A day's date is its local midnight, which at UTC+14 is 10:00 UTC on the day before.
    EXPECT_EQ(days[1].date.toUTC(), at("2026-12-31T10:00:00", QTimeZone::utc()));
    EXPECT_EQ(stats.streak(), (Streak{1, true}));
}

TEST(FixStatsText, MenuTitle)
{
    // Only 1 takes the singular, and 1000 is written without a thousands separator.
    const std::pair<qint64, const char*> rows[] = {
        {0, "This week: 0 fixes"}, {1, "This week: 1 fix"}, {2, "This week: 2 fixes"}, {1000, "This week: 1000 fixes"}};
    for (const auto& [fixes, title] : rows)
        EXPECT_EQ(WeekStats{fixes}.menuTitle(), QString::fromUtf8(title));
}

TEST(FixStatsText, WordCount)
{
    // A stretch between white space counts once if it holds a letter or a number, so the comma in
    // "Hello," changes nothing. Splitting at ASCII spaces and line breaks alone would find 2 words
    // in the "nbsp" row instead of 4.
    const std::pair<const char*, int> rows[] = {
        {"Hello, world!", 2},
        {"", 0},
        {" \t\n\r\n  ", 0},
        {"2026 was good", 3},        // digits alone are a word
        {"wait - what", 2},          // a lone dash is not
        {"... !!! ?", 0},
        {"line\nbreak\u2029para\u00A0nbsp", 4}, // every Unicode white space separates
        {"\u4E09\u5341 items", 2},  // Han numerals are numbers
        {"caf\u00E9  na\u0131ve\u3000x", 3},
        {"\U0001F600 ok", 1},       // an emoji alone is no word
    };
    for (const auto& [text, count] : rows) {
        SCOPED_TRACE(text);
        EXPECT_EQ(FixStats::wordCount(QString::fromUtf8(text)), count);
    }
}
