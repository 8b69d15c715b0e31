/*
 * Drives the trust polling by hand: the tests flip a fake accessibility trust, fire a manual
 * scheduler and look at which reapplies and timers result. The pure parts come first as tables,
 * namely the transition rule, the record of the last install and the text shown when the section
 * key fails. The fixture then runs a poller, which needs sync() to arm it; after that each fired
 * tick compares the current trust with the last one applied. The last test uses the real Qt
 * scheduler and therefore waits on actual time.
 */
#include "fakes/FakeAccessibilityTrust.h"
#include "fakes/ManualPollScheduler.h"
#include "fakes/TestSleepers.h"
#include "support/MemoryPreferenceStore.h"
#include "triggers/KeyTapHealth.h"
#include "triggers/TapInstallCache.h"
#include "triggers/TrustPoller.h"
#include "triggers/TrustWatch.h"

#include <gtest/gtest.h>

#include <vector>

using namespace mendra;

namespace {

using Action = TrustWatch::Action;
constexpr auto iso = KeyboardFamily::iso;
constexpr auto ansi = KeyboardFamily::ansi;
constexpr auto jis = KeyboardFamily::jis;

// The poller is declared last on purpose. Its callbacks read the other members through this, so
// those must be constructed before it and destroyed after it.
class TrustPollerTest : public ::testing::Test {
protected:
    fakes::ManualPollScheduler scheduler;
    fakes::FakeAccessibilityTrust trust;
    TapTrigger trigger = TapTrigger::key;
    // The result the reapply callback reports; setting it to false plays an apply that failed.
    bool applies = true;
    std::vector<bool> reapplied; // the trust of every reapply
    TrustPoller poller{scheduler, [this] { return trigger; }, trust, [this](bool trusted) {
                           reapplied.push_back(trusted);
                           return applies;
                       }};

    // Lists every timer ever scheduled, cancelled ones included. A new entry therefore means the
    // timer was restarted, and an unchanged list means the running one was kept.
    std::vector<double> intervals() const
    {
        std::vector<double> list;
        for (const auto& timer : scheduler.timers)
            list.push_back(timer->seconds);
        return list;
    }
};

} // namespace

TEST(TrustWatch, Transitions)
{
    // Without a last trust value the answer is to reapply with a 2 second wait, even when trusted.
    // With one, only a flip causes a reapply, and the wait is 10 seconds when trusted and 2 when
    // not. An off trigger stops whatever the trust is, with no interval.
    const struct {
        TapTrigger trigger;
        std::optional<bool> lastTrusted;
        bool trusted;
        TrustWatch::Transition expected;
    } cases[] = {
        {TapTrigger::off, std::nullopt, true, {Action::stop, std::nullopt}},
        {TapTrigger::off, true, true, {Action::stop, std::nullopt}},
        {TapTrigger::section, std::nullopt, true, {Action::reapply, 2}},
        {TapTrigger::section, std::nullopt, false, {Action::reapply, 2}},
        {TapTrigger::key, true, true, {Action::none, 10}},
        {TapTrigger::key, true, false, {Action::reapply, 2}},
        {TapTrigger::option, false, true, {Action::reapply, 10}},
        {TapTrigger::command, false, false, {Action::none, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trigger.rawValue().toStdString() + " last=" +
                     (c.lastTrusted ? (*c.lastTrusted ? "true" : "false") : "none") +
                     " trusted=" + (c.trusted ? "true" : "false"));
        EXPECT_EQ(TrustWatch::transition(c.trigger, c.lastTrusted, c.trusted), c.expected);
    }
}

TEST(TapInstallCache, NeedsInstallOnlyWhenSomethingThatMattersChanged)
{
    TapInstallCache cache;
    EXPECT_TRUE(cache.needsInstall(TapTrigger::off, true, iso)) << "nothing recorded";

    // The last two arguments say whether the global and the local part were installed; the first
    // three are what later queries are compared with.
    cache.record(TapTrigger::section, true, iso, true, true);
    EXPECT_FALSE(cache.needsInstall(TapTrigger::section, true, iso));
    EXPECT_TRUE(cache.needsInstall(TapTrigger::section, true, ansi)) << "the section key's code follows the layout";
    EXPECT_TRUE(cache.needsInstall(TapTrigger::section, false, iso));
    EXPECT_TRUE(cache.needsInstall(TapTrigger::key, true, iso));

    cache.record(TapTrigger::option, true, iso, true, true);
    // Only the section trigger depends on the keyboard family, so a layout change must not cause a
    // reinstall for the option trigger.
    EXPECT_FALSE(cache.needsInstall(TapTrigger::option, true, ansi));
    EXPECT_FALSE(cache.needsInstall(TapTrigger::option, true, jis));

    cache.reset();
    EXPECT_TRUE(cache.needsInstall(TapTrigger::option, true, iso));
}

TEST(TapInstallCache, RecordsOnlyCompleteInstalls)
{
    // Both parts must be in place for a record to be kept. Off is the exception: it has nothing to
    // install, so false and false count as complete.
    const struct {
        TapTrigger trigger;
        bool global;
        bool local;
        bool kept;
    } cases[] = {
        {TapTrigger::key, true, true, true},       {TapTrigger::key, true, false, false},
        {TapTrigger::command, false, true, false}, {TapTrigger::section, false, false, false},
        {TapTrigger::off, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trigger.rawValue().toStdString());
        TapInstallCache cache;
        // Starts from a complete record, so that a refused one is seen to clear the cache and not
        // merely to leave it empty.
        cache.record(TapTrigger::option, false, jis, true, true);
        cache.record(c.trigger, true, ansi, c.global, c.local);
        if (c.kept) {
            EXPECT_EQ(cache.installed, (TapInstallCache::Installed{c.trigger, true, ansi}));
        } else {
            EXPECT_EQ(cache.installed, std::nullopt) << "an earlier record is cleared too";
        }
    }
}

TEST(KeyTapHealth, ProblemOnlyForAnUninstalledSectionKeyWhileTrusted)
{
    const QString isoText = QStringLiteral("The \u00A7 key is not working.");
    const QString graveText = QStringLiteral("The ` key is not working.");
    // A problem needs three things at once: the section trigger, no installed tap, and trust.
    // Without trust the missing tap is expected, so no text is given. The key in the text follows
    // the family: § for ISO, the grave accent for ANSI and JIS.
    const struct {
        TapTrigger trigger;
        KeyboardFamily layout;
        bool installed;
        bool trusted;
        std::optional<QString> problem;
    } cases[] = {
        {TapTrigger::section, iso, false, true, isoText},
        {TapTrigger::section, ansi, false, true, graveText},
        {TapTrigger::section, jis, false, true, graveText},
        {TapTrigger::section, iso, false, false, std::nullopt},
        {TapTrigger::section, iso, true, true, std::nullopt},
        {TapTrigger::key, iso, false, true, std::nullopt},
        {TapTrigger::option, ansi, false, true, std::nullopt},
        {TapTrigger::off, ansi, false, true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trigger.rawValue().toStdString());
        EXPECT_EQ(KeyTapHealth::problem(c.trigger, c.layout, c.installed, c.trusted), c.problem);
    }

    // The first argument comes back as the first field. The problem text joins it only when that
    // is false and the trigger is the section key.
    EXPECT_EQ(KeyTapHealth::afterDisable(true, TapTrigger::section, iso, true),
              (KeyTapHealth::AfterDisable{true, std::nullopt}));
    EXPECT_EQ(KeyTapHealth::afterDisable(false, TapTrigger::section, iso, true),
              (KeyTapHealth::AfterDisable{false, isoText}));
    EXPECT_EQ(KeyTapHealth::afterDisable(false, TapTrigger::key, iso, true),
              (KeyTapHealth::AfterDisable{false, std::nullopt}));

    // All three conditions are needed; the loop switches off one at a time.
    EXPECT_TRUE(KeyTapHealth::installed(true, true, true));
    for (const auto& [tap, source, enabled] :
         {std::tuple{false, true, true}, std::tuple{true, false, true}, std::tuple{true, true, false}})
        EXPECT_FALSE(KeyTapHealth::installed(tap, source, enabled));
}

TEST_F(TrustPollerTest, WaitsAtTwoSecondsThenSettlesAtTenOnceTrustedAndApplied)
{
    poller.sync();
    EXPECT_EQ(reapplied, (std::vector{false})) << "sync always applies first";
    EXPECT_EQ(poller.interval(), 2.0);
    EXPECT_EQ(poller.lastTrusted(), false);

    scheduler.fire();
    EXPECT_EQ(reapplied.size(), 1u) << "nothing changed: no reapply";
    EXPECT_EQ(intervals(), (std::vector{2.0})) << "the running timer goes on";

    // The tick that notices the flip reapplies and moves from the 2 second to the 10 second timer.
    // One running timer out of two scheduled shows that the old one was cancelled.
    trust.trusted = true;
    scheduler.fire();
    EXPECT_EQ(reapplied, (std::vector{false, true}));
    EXPECT_EQ(poller.interval(), 10.0);
    EXPECT_EQ(intervals(), (std::vector{2.0, 10.0}));
    EXPECT_EQ(scheduler.running().size(), 1u);

    scheduler.fire();
    scheduler.fire();
    EXPECT_EQ(reapplied.size(), 2u);
    EXPECT_EQ(intervals(), (std::vector{2.0, 10.0}));

    trust.trusted = false;
    scheduler.fire();
    EXPECT_EQ(reapplied, (std::vector{false, true, false})) << "losing trust reapplies";
    EXPECT_EQ(poller.interval(), 2.0);
}

TEST_F(TrustPollerTest, AFailingApplyIsRetriedEveryTwoSecondsEvenWhileTrusted)
{
    trust.trusted = true;
    applies = false;
    poller.sync();
    // A failed apply leaves no last trust value, so each tick is treated like the first one and
    // tries again. That makes four applies here, one from sync and three from ticks, all on the
    // same 2 second timer.
    EXPECT_EQ(poller.lastTrusted(), std::nullopt);
    EXPECT_EQ(poller.interval(), 2.0);
    for (int i = 0; i < 3; ++i)
        scheduler.fire();
    EXPECT_EQ(reapplied, (std::vector{true, true, true, true}));
    EXPECT_EQ(intervals(), (std::vector{2.0})) << "never restarted";

    applies = true;
    scheduler.fire();
    EXPECT_EQ(poller.lastTrusted(), true);
    EXPECT_EQ(poller.interval(), 10.0);
}

TEST_F(TrustPollerTest, SyncTwiceLeavesTheRunningTimerAlone)
{
    trust.trusted = true;
    poller.sync();
    poller.sync();
    // Sync applies each time it is called, but it replaces the timer only if the interval changes.
    EXPECT_EQ(reapplied, (std::vector{true, true}));
    EXPECT_EQ(intervals(), (std::vector{10.0}));
    EXPECT_EQ(scheduler.running().size(), 1u);
}

TEST_F(TrustPollerTest, PauseDisarmsAfterApplyingAndOnlySyncArmsAgain)
{
    trust.trusted = true;
    poller.sync();
    trigger = TapTrigger::off;
    // Sync with the trigger off still applies once, which a tick in the same situation does not
    // do.
    poller.sync();
    EXPECT_EQ(reapplied, (std::vector{true, true})) << "the apply removes the monitors";
    EXPECT_EQ(poller.interval(), std::nullopt);
    EXPECT_TRUE(scheduler.running().empty());

    poller.sync();
    EXPECT_EQ(scheduler.timers.size(), 1u) << "disarmed stays disarmed";

    trigger = TapTrigger::section;
    poller.sync();
    // Trust was never lost, so the poller arms directly at 10 seconds.
    EXPECT_EQ(poller.interval(), 10.0);
    EXPECT_EQ(scheduler.running().size(), 1u);
}

TEST_F(TrustPollerTest, ATickThatFindsTheTriggerOffStopsWithoutApplying)
{
    poller.sync();
    trigger = TapTrigger::off;
    // Trust flips together with the trigger, which would normally cause a reapply; the off trigger
    // wins.
    trust.trusted = true;
    scheduler.fire();
    EXPECT_EQ(reapplied, (std::vector{false}));
    EXPECT_EQ(poller.interval(), std::nullopt);
    EXPECT_TRUE(scheduler.running().empty());
}

TEST(TrustPoller, ATimerOutlivingItsPollerDoesNothing)
{
    fakes::ManualPollScheduler scheduler;
    fakes::FakeAccessibilityTrust trust;
    int applies = 0;
    {
        // The inner scope ends the poller's life while the scheduler and the trust it was given
        // live on.
        TrustPoller poller(scheduler, [] { return TapTrigger::key; }, trust, [&](bool) { return ++applies > 0; });
        poller.sync();
    }
    ASSERT_EQ(scheduler.timers.size(), 1u);
    EXPECT_TRUE(scheduler.timers[0]->cancelled) << "the poller cancels its timer when it goes";
    // Runs the action of the cancelled timer directly, as a late tick would. It must not reach the
    // destroyed poller, so the count stays at 1.
    scheduler.timers[0]->action();
    EXPECT_EQ(applies, 1);
}

TEST(TrustPoller, FollowsThePauseSwitchThroughTheActiveTrigger)
{
    MemoryPreferenceStore defaults;
    defaults.setString(MendraSettings::tapTriggerKey, QStringLiteral("section"));
    fakes::ManualPollScheduler scheduler;
    fakes::FakeAccessibilityTrust trust;
    trust.trusted = true;
    std::vector<QString> applied;
    TrustPoller poller(
        scheduler, [&] { return MendraSettings::activeTapTrigger(defaults); }, trust, [&](bool) {
            applied.push_back(MendraSettings::activeTapTrigger(defaults).rawValue());
            return true;
        });
    poller.sync();
    EXPECT_EQ(poller.interval(), 10.0);

    defaults.setBool(MendraSettings::pausedKey, true);
    poller.sync();
    EXPECT_EQ(poller.interval(), std::nullopt);

    defaults.setBool(MendraSettings::pausedKey, false);
    poller.sync();
    EXPECT_EQ(poller.interval(), 10.0);
    EXPECT_EQ(applied, (std::vector<QString>{QStringLiteral("section"), QStringLiteral("off"),
                                             QStringLiteral("section")}));
}

TEST(QtPollScheduler, RepeatsUntilCancelledEvenFromItsOwnAction)
{
    QtPollScheduler scheduler;
    int ticks = 0;
    PollScheduler::Cancel cancel;
    // cancel is declared beforehand because the action captures it by reference and calls it from
    // inside the third tick, while the timer is still delivering that tick.
    cancel = scheduler.schedule(0.005, [&] {
        if (++ticks == 3)
            cancel();
    });
    ASSERT_TRUE(fakes::spinUntil([&] { return ticks >= 3; }));
    // The condition is never true, so this just lets time pass in which a timer still running
    // would raise the count above 3.
    fakes::spinUntil([] { return false; }, 50);
    EXPECT_EQ(ticks, 3);
    // Calling cancel a second time has to be accepted.
    cancel();
}
