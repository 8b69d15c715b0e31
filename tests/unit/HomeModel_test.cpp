/*
 * Builds HomeModel from a statistics record, a correction tally and a dictionary that share one
 * in-memory preference store, then checks its figures, lists and change signals. Tests write to
 * the store first and call make afterwards, because a model keeps what it read when it was built.
 * A movable clock places fixes on chosen days. Signal spies show that a setter notifies only when
 * the value really changes.
 */
#include "home/HomeModel.h"
#include "support/MemoryPreferenceStore.h"
#include "support/QtPrinters.h"

#include <QSignalSpy>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace mendra;

namespace {

// Members are built in the order of their declaration, so defaults and now must stay above stats,
// which is given the store and a lambda that reads now through the fixture.
class HomeModelTest : public ::testing::Test {
protected:
    std::unique_ptr<HomeModel> make()
    {
        // Every call reads the same store afresh, so a second model sees records that an earlier
        // one does not.
        return std::make_unique<HomeModel>(stats, CorrectionTally(defaults), DictionaryStore(defaults));
    }
    void recordOn(const char* isoDay, int fixes)
    {
        // The clock is moved only for these records and then put back, so a model made later still
        // counts from the fixture's Wednesday. Each fix adds 4 words checked and 1 correction.
        const QDateTime saved = now;
        now = QDateTime::fromString(QString::fromLatin1(isoDay) + QStringLiteral("T09:00:00Z"), Qt::ISODate);
        for (int i = 0; i < fixes; ++i)
            stats.record(4, 1);
        now = saved;
    }

    MemoryPreferenceStore defaults;
    QDateTime now = QDateTime::fromString(QStringLiteral("2026-12-16T10:00:00Z"), Qt::ISODate); // a Wednesday
    FixStats stats{defaults, IsoCalendar{QTimeZone::utc()}, [this] { return now; }};
};

} // namespace

TEST_F(HomeModelTest, AFreshInstallShowsZerosEverywhere)
{
    const auto model = make();
    EXPECT_EQ(model->week(), WeekStats{});
    // An optional holding zero counts differs from an empty one, yet both give an empty rate text,
    // since there is nothing to divide by.
    ASSERT_TRUE(model->kept());
    EXPECT_EQ(*model->kept(), KeptCounts{});
    EXPECT_EQ(model->keptRateText(), QString());
    EXPECT_EQ(model->streak(), Streak{});
    // Four weeks of days are listed even without any fixes, oldest first, with today's midnight in
    // UTC at the back.
    ASSERT_EQ(model->activity().size(), 28u);
    for (const DayCount& day : model->activity())
        EXPECT_EQ(day.fixes, 0);
    EXPECT_EQ(model->activity().back().date, QDateTime::fromString(QStringLiteral("2026-12-16T00:00:00Z"), Qt::ISODate));
    EXPECT_TRUE(model->corrections().empty());
    EXPECT_FALSE(model->correctionsUnreadable());
    EXPECT_FALSE(model->shortcut());
    EXPECT_TRUE(model->shortcutValue().isNull());
}

// The figures are read once: a fix made while the window is open shows at the next showing.
TEST_F(HomeModelTest, ReadsTheRecordOnceWhenShown)
{
    // Monday to Wednesday of one ISO week: 2 + 1 + 3 = 6 fixes, so 6 * 4 = 24 words and 6
    // corrections, and a streak of three days.
    recordOn("2026-12-14", 2);
    recordOn("2026-12-15", 1);
    recordOn("2026-12-16", 3);
    stats.record(KeptClass::kept);
    stats.record(KeptClass::undone);
    stats.record(KeptClass::kept);
    CorrectionTally tally(defaults);
    // Pair w0 is recorded once and w7 eight times. Of these eight pairs the model lists six, with
    // the most frequent in front.
    for (int i = 0; i < 8; ++i)
        for (int n = 0; n <= i; ++n)
            tally.record({WordChange{QStringLiteral("w%1").arg(i), QStringLiteral("f%1").arg(i)}});

    const auto model = make();
    EXPECT_EQ(model->week(), (WeekStats{6, 24, 6}));
    // Two kept out of three judged is 66.7 percent, rounded to 67.
    EXPECT_EQ(model->keptRateText(), QStringLiteral("Kept: 67%"));
    EXPECT_EQ(model->streak(), (Streak{3, true}));
    EXPECT_EQ(model->activity().back().fixes, 3);
    // Index 26 of 28 is yesterday, the single fix of the 15th.
    EXPECT_EQ(model->activity()[26].fixes, 1);
    ASSERT_EQ(model->corrections().size(), 6u);
    EXPECT_EQ(model->corrections().front(), (CorrectionCount{QStringLiteral("w7"), QStringLiteral("f7"), 8}));
    const QVariantMap first = model->correctionList().front().toMap();
    EXPECT_EQ(first.value(QStringLiteral("original")).toString(), QStringLiteral("w7"));
    EXPECT_EQ(first.value(QStringLiteral("count")).toLongLong(), 8);

    QSignalSpy week(model.get(), &HomeModel::weekChanged);
    // These five reach the store but not the open model, which stays at 6 without a signal; a new
    // model reads 6 + 5 = 11.
    recordOn("2026-12-16", 5);
    EXPECT_EQ(model->week().fixes, 6);
    EXPECT_EQ(model->activity().back().fixes, 3);
    EXPECT_EQ(week.count(), 0);
    EXPECT_EQ(make()->week().fixes, 11);
}

TEST_F(HomeModelTest, AnUnreadableTallyIsShownAndClearedFromWhatTheStoreHoldsAfterwards)
{
    // Two entries are planted: the current tally and an older unreadable text under its own key.
    // Clear has to remove both.
    defaults.setString(CorrectionTally::key, QStringLiteral("not a tally"));
    defaults.setString(PreferenceStore::unreadableKey(CorrectionTally::key, 0), QStringLiteral("an older one"));
    const auto model = make();
    EXPECT_TRUE(model->corrections().empty());
    EXPECT_TRUE(model->correctionsUnreadable());
    // Untouched until the user chooses Clear.
    EXPECT_TRUE(defaults.contains(CorrectionTally::key));

    QSignalSpy flag(model.get(), &HomeModel::correctionsUnreadableChanged);
    QSignalSpy rows(model.get(), &HomeModel::correctionsChanged);
    model->clearCorrections();
    EXPECT_FALSE(model->correctionsUnreadable());
    EXPECT_TRUE(model->corrections().empty());
    EXPECT_FALSE(defaults.contains(CorrectionTally::key));
    EXPECT_FALSE(defaults.contains(PreferenceStore::unreadableKey(CorrectionTally::key, 0)));
    EXPECT_EQ(flag.count(), 1);
    EXPECT_EQ(rows.count(), 0); // empty before and after

    // Clearing readable rows empties the list.
    CorrectionTally(defaults).record({WordChange{QStringLiteral("teh"), QStringLiteral("the")}});
    // The model is made after the new record, so it starts with one row and clearing it is a real
    // change that notifies once.
    const auto again = make();
    ASSERT_EQ(again->corrections().size(), 1u);
    QSignalSpy againRows(again.get(), &HomeModel::correctionsChanged);
    again->clearCorrections();
    EXPECT_TRUE(again->corrections().empty());
    EXPECT_EQ(againRows.count(), 1);
}

TEST_F(HomeModelTest, EqualAssignmentsNotifyNobody)
{
    const auto model = make();
    QSignalSpy shortcut(model.get(), &HomeModel::shortcutChanged);
    const HotkeyCombo combo = HotkeyCombo::primary();
    model->setShortcut(combo);
    // The repeated value is equal, so the count stays at 1; clearing the shortcut twice below adds
    // one more signal, not two.
    model->setShortcut(combo);
    EXPECT_EQ(shortcut.count(), 1);
    const QVariantMap value = model->shortcutValue().toMap();
    EXPECT_EQ(value.value(QStringLiteral("key")).toInt(), HotkeyCombo::gKeyCode);
    EXPECT_EQ(value.value(QStringLiteral("modifiers")).toInt(), HotkeyCombo::control | HotkeyCombo::option);
    model->setShortcut(std::nullopt);
    model->setShortcut(std::nullopt);
    EXPECT_EQ(shortcut.count(), 2);

    QSignalSpy week(model.get(), &HomeModel::weekChanged);
    QSignalSpy kept(model.get(), &HomeModel::keptChanged);
    QSignalSpy streak(model.get(), &HomeModel::streakChanged);
    QSignalSpy activity(model.get(), &HomeModel::activityChanged);
    QSignalSpy rows(model.get(), &HomeModel::correctionsChanged);
    QSignalSpy unreadable(model.get(), &HomeModel::correctionsUnreadableChanged);
    // Each property is given back its own value, so none of the six spies may see a signal.
    model->setWeek(model->week());
    model->setKept(model->kept());
    model->setStreak(model->streak());
    model->setActivity(model->activity());
    model->setCorrections(model->corrections());
    model->setCorrectionsUnreadable(model->correctionsUnreadable());
    for (const QSignalSpy* spy : {&week, &kept, &streak, &activity, &rows, &unreadable})
        EXPECT_EQ(spy->count(), 0);
    // Going from zero counts to no counts is a change and notifies, although the rate text is
    // empty in both states.
    model->setKept(std::nullopt);
    EXPECT_EQ(kept.count(), 1);
    EXPECT_EQ(model->keptRateText(), QString());
}
