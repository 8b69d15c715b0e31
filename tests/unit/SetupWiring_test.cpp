#include "shell/SetupWiring.h"

#include "fix/Settings.h"
#include "install/LaunchAtLogin.h"
#include "setup/AccessRequest.h"

#include "fakes/FakeAccessibilityTrust.h"
#include "fakes/FakeInstallMover.h"
#include "fakes/FakeKeyProbe.h"
#include "fakes/FakeLoginItemService.h"
#include "fakes/FakeShellWindow.h"
#include "fakes/ManualAfter.h"
#include "fakes/RecordingLogSink.h"
#include "support/MemoryPreferenceStore.h"
#include "support/QtPrinters.h"
#include "support/SetupPrinters.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <vector>

using namespace mendra;

namespace {

const TriggerSpec f8{100, TriggerMode::press};

// The wiring over fakes: every call on the shell's side lands in one log, in order.
struct SetupWiringTest : ::testing::Test {
    MemoryPreferenceStore defaults;
    fakes::FakeAccessibilityTrust trust;
    fakes::FakeLoginItemService loginItem;
    fakes::RecordingLogSink sink;
    fakes::FakeKeyProbe probe;
    fakes::FakeInstallMover installer;
    fakes::ManualAfter after;
    QStringList log;
    QStringList programs;
    std::optional<bool> iconHidden = false;
    std::vector<fakes::FakeShellWindow*> windows;
    std::unique_ptr<RunningCopy> copy;
    std::unique_ptr<SetupWiring> wiring;
    QString currentDesktop = QStringLiteral("XFCE");

    void make(const QString& appPath = QStringLiteral("/opt/Corvane"))
    {
        trust.trusted = true;
        // As start-up leaves it: a solo tap of right Alt.
        MendraSettings::setTrigger(TriggerSpec::rightOption(), defaults);
        copy = std::make_unique<RunningCopy>(
            appPath, InstallPlaces::standard("/home/USER", "/home/USER/Downloads", {"/tmp"}), false, trust,
            [] { return true; }, [] { return std::optional<QString>(QStringLiteral("build-2")); }, loginItem,
            defaults, Logger(sink, LogCategory::app));
        SetupWiring::Services s;
        s.defaults = &defaults;
        s.copy = copy.get();
        s.keyProbe = &probe;
        s.installer = &installer;
        s.requestAccess = [this] { log << QStringLiteral("requestAccess"); };
        s.trusted = [this] { return trust.trusted; };
        s.keyboard = [] { return KeyboardKind::other; };
        s.menuBarIconHidden = [this] { return iconHidden; };
        s.programsToRestart = [this] { return programs; };
        s.currentDesktop = currentDesktop;
        s.showHome = [this] { log << QStringLiteral("showHome"); };
        s.makeWindow = [this](SetupModel& model, std::function<void()> closed) {
            log << QStringLiteral("build ") + model.step();
            auto window = std::make_unique<fakes::FakeShellWindow>(log, std::move(closed));
            windows.push_back(window.get());
            return window;
        };
        s.afterPaint = [this](std::function<void()> work) {
            log << (wiring->model()->moving() ? QStringLiteral("paint moving") : QStringLiteral("paint"));
            work();
        };
        s.after = after.function();
        s.clock = after.clock();
        s.schedule = after.function();
        wiring = std::make_unique<SetupWiring>(std::move(s));
        wiring->setTriggers({[this] { log << QStringLiteral("sync"); }, [this] { log << QStringLiteral("applyNow"); }});
        probe.clock = after.clock();
    }

    SetupModel& model() { return *wiring->model(); }
    SetupStep step() { return model().flow().current(); }
};

} // namespace

TEST_F(SetupWiringTest, ASetupUnderWayIsOnlyBroughtForwardAndACompleteOneIsBuiltAfresh)
{
    make();
    wiring->showOnboarding();
    EXPECT_EQ(log, (QStringList{"build shortcut", "front"}));
    // Installed and granted, nothing saved: it starts on the shortcut step and saves it.
    EXPECT_EQ(defaults.string(SetupFlow::stepKey), "shortcut");
    SetupModel* first = wiring->model();

    wiring->showOnboarding(); // from the status menu, while it is open
    windows.back()->userCloses();
    wiring->showOnboarding(); // closed, not complete: the same window and model
    EXPECT_EQ(log, (QStringList{"build shortcut", "front", "front", "front"}));
    EXPECT_EQ(wiring->model(), first);

    // To the end: Done opens Home and completes the flow.
    model().primary(); // shortcut -> try it
    model().skipTry();
    model().primary();
    EXPECT_TRUE(model().flow().isComplete());
    log.clear();
    wiring->showOnboarding();
    // Onboarded and granted: a new setup at its end, measured afresh.
    EXPECT_EQ(log, (QStringList{"build done", "front"}));
    EXPECT_NE(wiring->model(), first);
}

TEST_F(SetupWiringTest, TheEffectsTable)
{
    make();
    wiring->showOnboarding();
    log.clear();
    SetupModel& m = model();

    wiring->perform(SetupEffect::setTrigger(f8), m);
    EXPECT_EQ(MendraSettings::triggerSpec(defaults), f8);
    EXPECT_EQ(log.takeFirst(), "sync");

    wiring->perform(SetupEffect::openAccessibilitySettings(), m);
    EXPECT_EQ(log.takeFirst(), "requestAccess");

    // Brought to the front after a grant: measured, the trusted build recorded, the triggers synced.
    wiring->perform(SetupEffect::bringToFront(), m);
    EXPECT_EQ(log, (QStringList{"sync", "front"}));
    // Read on a thread of its own, and stored from the event loop.
    QElapsedTimer clock;
    clock.start();
    while (!defaults.contains(MendraSettings::trustedBuildKey) && !clock.hasExpired(10000))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(defaults.string(MendraSettings::trustedBuildKey), "build-2");
    log.clear();

    installer.restartStarts = false;
    wiring->perform(SetupEffect::restart(), m);
    EXPECT_TRUE(m.restartFailed());
    installer.restartStarts = true;
    wiring->perform(SetupEffect::restart(), m);
    EXPECT_FALSE(m.restartFailed());
    EXPECT_EQ(installer.restarts, 2);

    wiring->perform(SetupEffect::markOnboarded(), m);
    EXPECT_TRUE(defaults.boolValue(MendraSettings::onboardedKey));
    EXPECT_EQ(loginItem.registers, 1);
    EXPECT_TRUE(sink.contains("launch at login: registered (switch on, item was missing)"));
    EXPECT_TRUE(sink.contains("launch at login: wanted=true status=enabled"));

    // Home: the trigger is applied before setup closes, and the key probe goes.
    wiring->perform(SetupEffect::openHome(), m);
    EXPECT_EQ(log, (QStringList{"applyNow", "close", "showHome"}));
    EXPECT_FALSE(probe.running);
    EXPECT_FALSE(windows.back()->visible);
}

TEST_F(SetupWiringTest, TheMoveShowsMovingFirstAndItsFailure)
{
    make(QStringLiteral("/home/USER/Downloads/Corvane"));
    wiring->showOnboarding();
    ASSERT_EQ(step(), SetupStep::move);
    log.clear();

    // The move goes once "Moving..." is painted; on success it stays so while the program ends.
    wiring->perform(SetupEffect::moveToApplications(), model());
    EXPECT_EQ(log, QStringList{"paint moving"});
    EXPECT_EQ(installer.moves, 1);
    EXPECT_TRUE(model().moving());

    installer.moveFailure = QStringLiteral("~/Applications: no space left");
    model().setMoveProblem(QStringLiteral("an earlier failure"));
    model().primary();
    EXPECT_EQ(installer.moves, 2);
    EXPECT_FALSE(model().moving());
    EXPECT_EQ(model().moveProblem(), QStringLiteral("~/Applications: no space left"));
    EXPECT_EQ(step(), SetupStep::move);
}

TEST_F(SetupWiringTest, TheEjectHintIsShownOnceAndTheIconAndProgramsAreMeasured)
{
    defaults.setBool(MendraSettings::ejectHintKey, true);
    iconHidden = std::nullopt; // unknown counts as shown
    make();
    trust.trusted = false;
    programs = {QStringLiteral("Chromium")};
    wiring->showOnboarding();
    ASSERT_EQ(step(), SetupStep::permission);
    EXPECT_TRUE(model().ejectHint());
    EXPECT_FALSE(defaults.contains(MendraSettings::ejectHintKey));
    EXPECT_FALSE(model().menuBarIconHidden());
    EXPECT_EQ(model().programsToRestart(), programs);
    EXPECT_EQ(model().accessibilitySwitch, DesktopAccessibility::place(QStringLiteral("XFCE")));
    EXPECT_TRUE(model().accessibilitySwitch.has_value());

    // Each poll asks again.
    iconHidden = true;
    programs = {};
    model().poll();
    EXPECT_TRUE(model().menuBarIconHidden());
    EXPECT_EQ(model().programsToRestart(), QStringList());

    // A setup built later (after the first completed) has no hint left to show.
    trust.trusted = true;
    defaults.setBool(MendraSettings::onboardedKey, true);
    SetupModel* first = wiring->model();
    model().poll(); // granted
    ASSERT_EQ(step(), SetupStep::shortcut);
    model().primary();
    model().skipTry();
    model().primary(); // Done
    ASSERT_TRUE(model().flow().isComplete());
    wiring->showOnboarding();
    EXPECT_NE(wiring->model(), first);
    EXPECT_FALSE(model().ejectHint());
}

TEST_F(SetupWiringTest, AccessAskedForByAnotherCopyShowsTheHelpCardAtOnce)
{
    const auto helpCard = [this] {
        make();
        trust.trusted = false;
        wiring->showOnboarding();
        return model().flow().fixKind(model().now());
    };
    defaults.setString(MendraSettings::promptedPathKey, QStringLiteral("/home/USER/Downloads/Corvane"));
    EXPECT_EQ(helpCard(), FixKind::staleGrant);

    // This path written otherwise: no help card yet.
    defaults.setString(MendraSettings::promptedPathKey, QStringLiteral("/opt/./Corvane/"));
    EXPECT_EQ(helpCard(), std::nullopt);
}

// The accessibility switch is the desktop's, for the whole session: after an update while it is off, setup says
// plainly that it is off and offers to check again, as for the build that was trusted.
TEST_F(SetupWiringTest, ANewBuildIsNoSignOfAStaleSwitch)
{
    for (const char* recorded : {"build-1", "build-2"}) {
        SCOPED_TRACE(recorded);
        defaults.setString(MendraSettings::trustedBuildKey, QString::fromUtf8(recorded));
        defaults.setString(MendraSettings::promptedPathKey, QStringLiteral("/opt/Corvane"));
        defaults.setBool(MendraSettings::onboardedKey, true);
        make();
        trust.trusted = false;
        wiring->showOnboarding();
        ASSERT_EQ(step(), SetupStep::permission);
        EXPECT_EQ(model().flow().fixKind(model().now()), std::nullopt);
        EXPECT_EQ(model().flow().missing(), std::vector<PermissionGap>{PermissionGap::accessibility});
        // Twenty seconds on, the switch may not really be on: that card still comes.
        after.advanceTo(after.now + SetupFlow::fixAfter);
        model().poll();
        EXPECT_EQ(model().flow().fixKind(model().now()), FixKind::checkSwitch);
    }
}

TEST_F(SetupWiringTest, TheKeyProbeRunsWhileTheShortcutStepRecordsAndSwallowsWhatSetupClaims)
{
    make();
    trust.trusted = false;
    defaults.setBool(MendraSettings::onboardedKey, false);
    wiring->showOnboarding();
    ASSERT_EQ(step(), SetupStep::permission);
    EXPECT_FALSE(probe.running);

    // Granted: on to the shortcut step, where the probe starts.
    trust.trusted = true;
    model().poll();
    ASSERT_EQ(step(), SetupStep::shortcut);
    EXPECT_TRUE(probe.running);
    EXPECT_TRUE(wiring->waitsForKey());

    // Claimed keys are swallowed, others go on to the window; the answer is the flow's before it records.
    EXPECT_FALSE(probe.keyDown(0, 0, false, QStringLiteral("a"))); // types text: refused, not claimed
    EXPECT_EQ(model().flow().recorderMessage(), "That key types text. Pick one you never type with.");
    EXPECT_FALSE(probe.keyDown(36, 0, false, QStringLiteral("\r"))); // Return
    EXPECT_TRUE(probe.keyDown(f8.code));                              // a candidate
    EXPECT_TRUE(probe.keyUp(f8.code));
    EXPECT_FALSE(probe.keyUp(f8.code));

    // Caps Lock gives its refusal and never reaches the modifier detector.
    probe.flags(TriggerKeys::capsLock, 0x10000, 1);
    EXPECT_EQ(model().flow().recorderMessage(), "Caps Lock also switches capitals on and off. Pick another key.");
    EXPECT_FALSE(wiring->keyProbe().detector().pending());

    // The same key again confirms it: the trigger is stored and the probe stops.
    EXPECT_TRUE(probe.keyDown(f8.code));
    EXPECT_TRUE(model().flow().keyWorked());
    EXPECT_EQ(MendraSettings::triggerSpec(defaults), f8);
    EXPECT_FALSE(probe.running);
    EXPECT_TRUE(log.contains("sync"));
}

TEST_F(SetupWiringTest, TheKeyProbeStopsWithTheWindowAndWaitsForTrust)
{
    make();
    wiring->showOnboarding();
    ASSERT_TRUE(probe.running);
    windows.back()->userCloses();
    EXPECT_FALSE(probe.running);
    EXPECT_FALSE(wiring->waitsForKey());

    // Shown again, but no longer trusted: no probe.
    trust.trusted = false;
    wiring->showOnboarding();
    EXPECT_FALSE(probe.running);
    trust.trusted = true;
    wiring->syncKeyProbe();
    EXPECT_TRUE(probe.running);

    // A right-Alt tap seen by the probe: pending until its deadline, then confirmed as the stored trigger.
    after.now = 10;
    probe.flags(TriggerKeys::rightOption, TriggerKeys::optionBit | 0x40, 10);
    probe.flags(TriggerKeys::rightOption, 0, 10.1);
    EXPECT_FALSE(model().flow().keyWorked());
    after.advanceTo(10.5);
    EXPECT_TRUE(model().flow().keyWorked());
    EXPECT_FALSE(probe.running);
}

TEST_F(SetupWiringTest, ATriggerOnTheShortcutStepTellsSetupAndAPracticeFixMovesItOn)
{
    make();
    wiring->showOnboarding();
    ASSERT_TRUE(wiring->waitsForKey());
    wiring->keyFired();
    EXPECT_TRUE(model().flow().keyWorked());
    after.advanceTo(after.now + SetupFlow::advanceAfterPress + SetupModel::pollMargin);
    ASSERT_EQ(step(), SetupStep::tryIt);
    EXPECT_FALSE(wiring->waitsForKey());

    wiring->tryFixed();
    EXPECT_TRUE(model().flow().celebrating());
    EXPECT_TRUE(defaults.boolValue(MendraSettings::onboardedKey));
    after.advanceTo(after.now + SetupFlow::celebrateFor + SetupModel::pollMargin);
    EXPECT_EQ(step(), SetupStep::done);
}
