/*
 * Drives a whole AppDelegate against fakes, from launch through fixes, practice, Escape and the
 * diagnostics probe. The fixture owns the fakes, services() hands them to the delegate, and
 * launch() builds and starts it. A typical test queues a selection with willRead() and an answer
 * on the client, triggers a run, spins the event loop until it ends, and then reads the log lines,
 * pill states and recorded calls. Time passes by hand through `clock`, so a test can stop while a
 * request is out and act in the middle of a run.
 */
#include "shell/AppDelegate.h"

#include "fakes/FakeAccessibilityTrust.h"
#include "fakes/FakeEscapeMonitor.h"
#include "fakes/FakeFixClient.h"
#include "fakes/FakeHotkeyProbe.h"
#include "fakes/FakeInputEnvironment.h"
#include "fakes/FakeLoginItemService.h"
#include "fakes/FakeSelectionReader.h"
#include "fakes/FakeShellWindows.h"
#include "fakes/FakeShortcutRegistry.h"
#include "fakes/FakeStatusItem.h"
#include "fakes/FakeTextTarget.h"
#include "fakes/FakeTriggerMonitor.h"
#include "fakes/ManualPollScheduler.h"
#include "fakes/RecordingClipboard.h"
#include "fakes/RecordingKeepMinePanel.h"
#include "fakes/RecordingLogSink.h"
#include "fakes/RecordingMilestoneNotifier.h"
#include "fakes/RecordingPillPresenter.h"
#include "fakes/RecordingSoundPlayer.h"
#include "fakes/TestSleepers.h"
#include "probe/BoxProbe.h"
#include "support/MemoryPreferenceStore.h"
#include "support/ProbeReportValidator.h"
#include "support/ProbeReports.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace mendra;
using namespace mendra::fakes;

namespace {

using O = PipelineOutcome;
// The tests' service address, given to the delegate through `info`. It is https, which the
// delegate insists on: the same kind of address with http is refused in
// WithoutAValidBaseURLEveryFixFailsAsNotConfigured.
const QString base = QStringLiteral("https://api.mendra.test");

FixClientResult changedTo(const QString& text)
{
    return FixResult{.fixed = text, .changed = true};
}

// Holds the fakes and the delegate under test. Values that services() copies, such as
// `delegateSleeper` and `arguments`, must be set before launch(); those it reads through lambdas,
// such as `keyProblem`, `probeFolder` and `probeReport`, can be changed while the delegate runs.
class AppDelegateTest : public ::testing::Test {
protected:
    // Ends every wait still pending (requests held, notices, take-downs), so no task outlives the test.
    void TearDown() override
    {
        // Ten minutes is far beyond the longest wait used here, the 5000 ms of a held request. The
        // event loop is turned several times because a resumed task may post further events before
        // it is done.
        clock.advance(600'000);
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
        // The delegate goes while the fakes it points to still exist. The second round of clock
        // and events then finishes whatever its destruction left waiting.
        app.reset();
        clock.advance(600'000);
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
    }

    AppServices services()
    {
        // Collects the fixture's fakes for one delegate. They are passed mostly as plain pointers,
        // so the fixture keeps owning them and a second launch meets the same preferences, log and
        // windows as the first.
        AppServices s;
        s.defaults = &defaults;
        s.stats = &stats;
        s.log = &log;
        s.sleeper = delegateSleeper;
        s.scheduler = &scheduler;
        s.trust = &trust;
        s.hotkeyProbe = &hotkeys;
        s.shortcuts = &shortcuts;
        s.escape = &escape;
        s.windows = &windows;
        s.statusItem = &status;
        s.loginItem = &loginItem;
        s.keepMine = &keepMine;
        s.notifier = &notifier;
        s.sound = &sound;
        s.pill = &pill;
        // Keeps only whether an anchor function was given or an empty one, which is enough to see
        // it set for a run and cleared afterwards.
        s.setPillAnchor = [this](std::function<std::optional<QRect>()> anchor) { anchored.push_back(bool(anchor)); };
        s.env = &env;
        s.reader = &reader;
        s.clipboard = &clipboard;
        // The delegate takes ownership of the monitor, while the test keeps a raw pointer to look
        // into it. That pointer is good only as long as the delegate keeps this monitor, and a new
        // launch replaces it.
        s.makeTapMonitor = [this](std::function<void()> onFire) {
            fireTrigger = std::move(onFire);
            auto made = std::make_unique<FakeTriggerMonitor>();
            monitor = made.get();
            return made;
        };
        s.keyboardFamily = [] { return KeyboardFamily::iso; };
        s.bundleInfo = [this] { return info; };
        // Recording the address shows whether the delegate connected at all. The service gets the
        // shared fake client, so changes made to the client after launch still reach it, and the
        // key problem is looked up when asked for, not fixed at launch.
        s.connectService = [this](const QUrl& url) {
            connected.push_back(url);
            return FixService{client, [this] { return keyProblem; }};
        };
        s.registerFonts = [this] { ++fontRegistrations; };
        s.observeDesktop = [this](std::function<void()> action) { desktopChanged = std::move(action); };
        s.quit = [this] { ++quits; };
        s.arguments = arguments;
        s.runProbe = [this](qint32 pid) { return probe(pid); };
        s.probeFolder = [this] { return probeFolder; };
        return s;
    }

    // A probe that takes probeMs on the manual clock and reports probeReport.
    QCoro::Task<ProbeReport> probe(qint32 pid)
    {
        // The pid is noted before the wait, so a test sees that the probe has started without
        // moving the clock. With probeMs at 0 there is no wait at all.
        probed.push_back(pid);
        if (probeMs > 0)
            co_await clock.sleep(probeMs);
        co_return probeReport;
    }
    void switchProbeOn() { defaults.setBool(BoxProbe::enabledKey, true); }
    bool pressProbe() { return shortcuts.press(ShortcutRegistry::Name::boxProbe); }
    // The report files saved so far.
    QStringList reports() const
    {
        // A folder that does not exist yet gives an empty list, so this can be polled before the
        // first report is written.
        return QDir(probeFolder.value_or(QString())).entryList({QStringLiteral("probe-*.json")}, QDir::Files);
    }

    void launch()
    {
        // On a second launch the new delegate is constructed first, the old one is then destroyed
        // by the assignment, and start-up runs last. Registrations made during start-up therefore
        // cannot be undone by the old delegate's end.
        app = std::make_unique<AppDelegate>(services());
        app->applicationDidFinishLaunching();
    }

    QStringList appLines() const
    {
        // Other log categories are left out, so exact comparisons of app lines do not depend on
        // what else is logged.
        QStringList lines;
        for (const auto& line : log.lines)
            if (line.category == LogCategory::app)
                lines << line.message;
        return lines;
    }
    // One line is expected for each finished run, which makes the size of this list the number of
    // runs, deeper passes not counted.
    QStringList fixLines() const { return appLines().filter(QStringLiteral("fix trigger=")); }
    // The trust poller's timers (the status menu's minute refresh is the other one).
    int trustPolls() const
    {
        int count = 0;
        // The two kinds of timer are told apart by their interval alone: under 60 seconds counts
        // as a trust poll. A new timer shorter than a minute would be counted too.
        for (const auto& timer : scheduler.running())
            count += timer->seconds < 60 ? 1 : 0;
        return count;
    }

    // A focused box whose whole text is selected; the next read gives it.
    std::shared_ptr<FakeTextTarget> willRead(const QString& text)
    {
        // The box, the focused key and the queued snapshot belong together: all three name the
        // same element, as when the user is still in the box that was read. For "teh cat" the span
        // runs over all 7 characters. Results queue up, so call this once for each expected read.
        // The returned box shows what was written into it.
        auto box = std::make_shared<FakeTextTarget>(text, TextSpan{0, text.size()});
        env.focusedKey = box->elementKey();
        reader.results.push_back(SelectionRead(std::optional(SelectionSnapshot(text, box, TextSpan{0, text.size()}))));
        return box;
    }
    // Requests stay out until the test moves `clock` on.
    void holdRequests()
    {
        // Can be called after launch, as the service shares this client. From then on each request
        // needs clock.advance(5000) before its answer arrives.
        client->sleeper = &clock;
        client->delayMs = 5000;
    }
    // Covers live fixes only; practice and probe runs have their own flags to wait on. A timeout
    // is reported as a failure but ends just this helper, not the test.
    void waitForLiveRun() { ASSERT_TRUE(spinUntil([&] { return !app->isFixTaskRunning(); })); }

    MemoryPreferenceStore defaults;
    // Reads and writes through `defaults`, so that store has to be declared before it.
    FixStats stats{defaults, FixStats::isoCalendar()};
    RecordingLogSink log;
    RecordingSleeper sleeper;
    ManualClockSleeper clock;
    // The sleeper the delegate itself uses. Point it at `clock` before launch() when a test needs
    // a notice to stay up until time is moved on.
    Sleeper* delegateSleeper = &sleeper;
    ManualPollScheduler scheduler;
    FakeAccessibilityTrust trust;
    FakeHotkeyProbe hotkeys;
    FakeShortcutRegistry shortcuts;
    FakeEscapeMonitor escape;
    FakeShellWindows windows;
    FakeLoginItemService loginItem;
    FakeStatusItem status;
    RecordingKeepMinePanel keepMine;
    RecordingMilestoneNotifier notifier;
    RecordingSoundPlayer sound;
    RecordingPillPresenter pill;
    FakeInputEnvironment env;
    FakeSelectionReader reader;
    RecordingClipboard clipboard;
    std::shared_ptr<FakeFixClient> client = std::make_shared<FakeFixClient>();
    std::optional<QString> keyProblem;
    // No value stands for a bundle without an Info.plist, an empty map for one without the
    // address.
    std::optional<QVariantMap> info = QVariantMap{{QStringLiteral("MendraAPIBase"), base}};
    QStringList arguments;

    // Owned by the delegate, and null until one has asked for its monitor.
    FakeTriggerMonitor* monitor = nullptr;
    std::function<void()> fireTrigger;
    std::function<void()> desktopChanged;
    std::vector<QUrl> connected;
    std::vector<bool> anchored;
    QTemporaryDir probeRoot;
    // A path two levels inside the temporary folder that the fixture does not create, so saving a
    // report has to make the folders. probeRoot must be declared first, as it is used here.
    std::optional<QString> probeFolder = probeRoot.filePath(QStringLiteral("mendra/probe"));
    ProbeReport probeReport = mendra::testing::fullProbeReport();
    int probeMs = 0;
    std::vector<qint32> probed;
    int fontRegistrations = 0;
    int quits = 0;
    // Declared last so that it is destroyed first, before the fakes it holds pointers to.
    std::unique_ptr<AppDelegate> app;
};

// ---- start-up

TEST_F(AppDelegateTest, StartUpRunsItsStepsAndLogsTheStartupLine)
{
    // The recorded shortcut and the probe's answer name the same combination, which brings up the
    // conflict line below.
    hotkeys.recorded = HotkeyCombo::primary();
    hotkeys.answers.insert(HotkeyCombo::primary(), HotkeyAvailability::takenByApp);
    // An old choice still in the store: start-up moves "option" on to the key trigger, logs the
    // move and applies TapTrigger::key.
    defaults.setString(MendraSettings::tapTriggerKey, QStringLiteral("option"));
    defaults.setString(MendraSettings::fixLevelKey, QStringLiteral("more"));
    trust.trusted = true;
    windows.facts = {false, true, true};
    launch();

    EXPECT_EQ(fontRegistrations, 1);
    ASSERT_TRUE(app->shortcutCheck());
    // The whole list is compared, so the order counts too: the shortcut check, the trigger's move
    // and its result, then the startup line at the end. LaunchOpensSetupUnlessInstalledAndSettled
    // relies on that line being last.
    EXPECT_EQ(appLines(),
              (QStringList{QStringLiteral("shortcut conflict: Ctrl+Alt+G is already used by another app."),
                           QStringLiteral("trigger: moved from double-tap Option to a solo tap of right Option"),
                           QStringLiteral("trigger: key"),
                           QStringLiteral("startup: location=other path=~/src/build/Corvane installed=false "
                                          "trusted=true tap=true")}));
    // The test never writes this key, so the 2 must come from start-up itself.
    EXPECT_EQ(defaults.integer(MendraSettings::firstPassKey), 2);
    ASSERT_EQ(connected.size(), 1u);
    EXPECT_EQ(connected[0], QUrl(base));
    // The fix shortcut and the status menu both reach the fix entry; the trigger is applied under trust.
    EXPECT_TRUE(shortcuts.handlers.contains(ShortcutRegistry::Name::fixSelection));
    // The probe's switch was not set, so its shortcut must not be taken.
    EXPECT_FALSE(shortcuts.handlers.contains(ShortcutRegistry::Name::boxProbe));
    EXPECT_EQ(status.builds, 1);
    ASSERT_NE(monitor, nullptr);
    ASSERT_EQ(monitor->applies.size(), 1u);
    EXPECT_EQ(monitor->applies[0].trigger, TapTrigger::key);
    EXPECT_TRUE(monitor->applies[0].trusted);
    EXPECT_EQ(monitor->applies[0].layout, KeyboardFamily::iso);
    // Trust leads to the recorded build. The facts say not installed, so setup opens and no login
    // item is asked for.
    EXPECT_EQ(windows.calls, (QStringList{"recordTrustedBuild", "showOnboarding"}));
}

TEST_F(AppDelegateTest, LaunchOpensSetupUnlessInstalledAndSettled)
{
    // The facts read installed, trusted, tap works. An installed copy sees to its login item in
    // each row, and setup opens when one condition is unmet or an eject hint waits. The
    // --no-onboarding argument holds setup back for an installed copy, but not for one run from
    // elsewhere, as the last row shows.
    const struct {
        const char* name;
        SetupFacts facts;
        bool onboarded;
        QStringList arguments;
        QStringList expected;
        bool ejectHint = false;
    } cases[] = {
        {"installed, onboarded, trusted, tap works", {true, true, true}, true, {}, {"ensureLoginItem"}},
        // The copy just moved has the eject hint to show: a set-up user is told too.
        {"installed and settled, an eject hint", {true, true, true}, true, {}, {"ensureLoginItem", "showOnboarding"},
         true},
        {"installed, not onboarded", {true, true, true}, false, {}, {"ensureLoginItem", "showOnboarding"}},
        {"installed, onboarded, not trusted", {true, false, false}, true, {}, {"ensureLoginItem", "showOnboarding"}},
        {"installed, onboarded, tap fails", {true, true, false}, true, {}, {"ensureLoginItem", "showOnboarding"}},
        {"installed, --no-onboarding", {true, false, false}, false, {"--no-onboarding"}, {"ensureLoginItem"}},
        {"from Downloads, settled", {false, true, true}, true, {}, {"showOnboarding"}},
        {"from Downloads, --no-onboarding", {false, true, true}, true, {"--no-onboarding"}, {"showOnboarding"}},
    };
    // Preferences, windows and log outlive each delegate, so each row sets the values it depends
    // on again and clears the window calls before launching.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        windows.calls.clear();
        windows.facts = c.facts;
        windows.ejectHint = c.ejectHint;
        defaults.setBool(MendraSettings::onboardedKey, c.onboarded);
        arguments = c.arguments;
        launch();
        // Depends on trust rather than on the rule under test, so it is taken out instead of being
        // repeated in the rows.
        windows.calls.removeAll(QStringLiteral("recordTrustedBuild"));
        EXPECT_EQ(windows.calls, c.expected);
        // The startup line must report the facts from the windows; `trust` is left alone in this
        // test.
        EXPECT_TRUE(appLines().last().endsWith(QStringLiteral("installed=%1 trusted=%2 tap=%3")
                                                    .arg(logBool(c.facts.installed), logBool(c.facts.trusted),
                                                         logBool(c.facts.tapWorks))));
        app.reset();
    }
}

TEST_F(AppDelegateTest, WithoutAValidBaseURLEveryFixFailsAsNotConfigured)
{
    // Four ways to have no usable address: no plist, no entry, http instead of https, and
    // localhost even over https.
    for (const auto& badInfo : {std::optional<QVariantMap>(), std::optional<QVariantMap>(QVariantMap{}),
                                std::optional<QVariantMap>(QVariantMap{{"MendraAPIBase", "http://api.mendra.test"}}),
                                std::optional<QVariantMap>(QVariantMap{{"MendraAPIBase", "https://localhost:8443"}})}) {
        SCOPED_TRACE(badInfo ? badInfo->value("MendraAPIBase").toString().toStdString() : "no Info.plist");
        log.lines.clear();
        info = badInfo;
        launch();
        // Never cleared in the loop, so it also shows that no earlier case connected.
        EXPECT_TRUE(connected.empty());
        ASSERT_FALSE(log.lines.empty());
        // Searched for by its text because its place among the other start-up lines does not
        // matter here.
        const auto refusal = std::find_if(log.lines.begin(), log.lines.end(), [](const auto& line) {
            return line.message == QStringLiteral("no valid MendraAPIBase in Info.plist: refusing to fix");
        });
        ASSERT_NE(refusal, log.lines.end());
        EXPECT_EQ(refusal->level, LogLevel::error);

        // The run must still end by itself and log its outcome. Text is ready to be read, so the
        // missing address is the reason the client is never called.
        willRead(QStringLiteral("teh cat"));
        app->runFix(QStringLiteral("hotkey"));
        waitForLiveRun();
        EXPECT_EQ(fixLines().last(), QStringLiteral("fix trigger=hotkey outcome=")
                                         + O::requestFailed(FixClientError::notConfigured().shortDescription()).toString());
        EXPECT_TRUE(client->calls.empty());
        app.reset();
    }
}

TEST_F(AppDelegateTest, AnyPreferenceWriteAndDesktopChangeReapplyTheTrigger)
{
    trust.trusted = true;
    launch();
    // The counts rise in step with the causes: 1 at launch, 2 after the preference write, 3 after
    // the desktop change. They are checked without turning the event loop, so the trigger has to
    // be applied within the write itself.
    ASSERT_EQ(monitor->applies.size(), 1u);
    defaults.setString(MendraSettings::tapTriggerKey, QStringLiteral("section"));
    ASSERT_EQ(monitor->applies.size(), 2u);
    EXPECT_EQ(monitor->applies[1].trigger, TapTrigger::section);
    desktopChanged();
    EXPECT_EQ(monitor->applies.size(), 3u);
    // Pause takes the trigger off and stops the poll.
    defaults.setBool(MendraSettings::pausedKey, true);
    // Looks at the last application instead of a count, since what matters is the state that pause
    // and resume leave behind.
    EXPECT_EQ(monitor->applies.back().trigger, TapTrigger::off);
    EXPECT_EQ(trustPolls(), 0);
    defaults.setBool(MendraSettings::pausedKey, false);
    EXPECT_EQ(monitor->applies.back().trigger, TapTrigger::section);
    // Exactly one poll after resuming: a second timer here would mean that the poll had been
    // started twice.
    EXPECT_EQ(trustPolls(), 1);
}

// The status menu is built at launch and follows its inputs without being opened: some trays never ask first.
TEST_F(AppDelegateTest, TheStatusMenuFollowsFixesPauseAndTheKeyTrigger)
{
    trust.trusted = true;
    launch();
    // The row exists although nobody has opened the menu.
    ASSERT_NE(status.row(QStringLiteral("This week: 0 fixes")), nullptr);
    willRead(QStringLiteral("teh cat"));
    client->script.push_back(changedTo(QStringLiteral("the cat")));
    ASSERT_TRUE(status.choose(QStringLiteral("Fix Selection")));
    waitForLiveRun();
    EXPECT_TRUE(fixLines().value(0).startsWith(QStringLiteral("fix trigger=menu outcome=replaced(")));
    // The menu may catch up after the run has ended, so this waits for the row. One fix also
    // switches the wording from "fixes" to the singular.
    EXPECT_TRUE(spinUntil([&] { return status.row(QStringLiteral("This week: 1 fix")) != nullptr; }));
    EXPECT_NE(status.row(QStringLiteral("Streak: 1 day")), nullptr);

    // Pause takes the trigger off at once.
    ASSERT_TRUE(status.choose(QStringLiteral("Pause")));
    // Checked without spinning, as the trigger must be off by the time the menu choice returns.
    EXPECT_EQ(monitor->applies.back().trigger, TapTrigger::off);
    EXPECT_NE(status.row(QStringLiteral("Resume")), nullptr);
    ASSERT_TRUE(status.choose(QStringLiteral("Resume")));

    // A key trigger that cannot be installed shows at the next poll.
    monitor->problem = QStringLiteral("Your key is not working.");
    scheduler.fire();
    EXPECT_TRUE(spinUntil([&] {
        const StatusMenuEntry* line = status.row(QStringLiteral("Your key is not working. Change it..."));
        return line && line->visible;
    }));
}

TEST_F(AppDelegateTest, TheTapMonitorFiresWithTheStoredChoiceName)
{
    launch();
    // No trigger is stored in this test, so the "key" in the fix line is the name of the default
    // choice.
    willRead(QStringLiteral("teh cat"));
    client->script.push_back(changedTo(QStringLiteral("the cat")));
    fireTrigger();
    waitForLiveRun();
    ASSERT_EQ(fixLines().size(), 1);
    EXPECT_TRUE(fixLines()[0].startsWith(QStringLiteral("fix trigger=key outcome=replaced(")));
    EXPECT_EQ(status.settles, 1);
}

// ---- URLs and reopen

TEST_F(AppDelegateTest, OwnURLsOpenTheirWindowOnTheNextTurn)
{
    launch();
    windows.calls.clear();
    for (const QString& url : {QStringLiteral("mendra://settings"), QStringLiteral("mendra://welcome"),
                               QStringLiteral("mendra://other"), QStringLiteral("other://settings"),
                               QStringLiteral("not a url")})
        app->handleURL(url);
    // Nothing may open inside handleURL itself; the windows come once the event loop turns.
    EXPECT_TRUE(windows.calls.isEmpty());
    ASSERT_TRUE(spinUntil([&] { return windows.calls.size() >= 2; }));
    // Two calls already satisfy the wait above. One more turn gives a wrongly accepted address the
    // chance to show up before the exact comparison.
    QCoreApplication::processEvents();
    EXPECT_EQ(windows.calls, (QStringList{"showSettings", "showOnboarding"}));
}

TEST_F(AppDelegateTest, AURLGivenAtLaunchIsHandledAfterStartUp)
{
    // Installed and settled, so start-up has no reason to open setup and any window that opens
    // comes from the address.
    windows.facts = {true, true, true};
    defaults.setBool(MendraSettings::onboardedKey, true);
    // Must be in place before launch(), which copies the arguments.
    arguments = {QStringLiteral("mendra://settings")};
    launch();
    ASSERT_TRUE(spinUntil([&] { return windows.calls.contains("showSettings"); }));
    EXPECT_FALSE(windows.calls.contains("showOnboarding"));
}

TEST_F(AppDelegateTest, ReopenFrontsAVisibleWindowElseChoosesByTheRule)
{
    // Rows follow the order of the rule. A visible window wins even when nothing is set up; then a
    // missing setup step wins over a hidden icon, as in "not trusted"; only a settled app looks at
    // the icon. An unknown icon state is treated like a shown one.
    const struct {
        const char* name;
        bool visible;
        SetupFacts facts;
        bool onboarded;
        std::optional<bool> iconHidden;
        QString expected;
    } cases[] = {
        {"a window is visible", true, {false, false, false}, false, std::nullopt, "front"},
        {"not installed", false, {false, true, true}, true, false, "showOnboarding"},
        {"not onboarded", false, {true, true, true}, false, false, "showOnboarding"},
        {"not trusted", false, {true, false, false}, true, true, "showOnboarding"},
        {"tap fails", false, {true, true, false}, true, false, "showOnboarding"},
        {"settled, icon hidden", false, {true, true, true}, true, true, "showSettings"},
        {"settled, icon shown", false, {true, true, true}, true, false, "showHome"},
        {"settled, icon unknown", false, {true, true, true}, true, std::nullopt, "showHome"},
    };
    // One delegate serves all rows, so the facts have to be looked up at each reopen and not
    // remembered from launch.
    launch();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        windows.calls.clear();
        windows.windowVisible = c.visible;
        windows.facts = c.facts;
        defaults.setBool(MendraSettings::onboardedKey, c.onboarded);
        status.hidden = c.iconHidden;
        app->applicationShouldHandleReopen();
        EXPECT_EQ(windows.shown(), QStringList{c.expected});
    }
}

// ---- the fix entry

TEST_F(AppDelegateTest, ASecondTriggerDuringARunQueuesOneDeeperPass)
{
    launch();
    holdRequests();
    willRead(QStringLiteral("teh cat"));
    // The added "!" makes each answer differ from the text it was given, so the second pass has a
    // change to deliver as well.
    client->answer = [](const FakeFixClient::Call& call) {
        return changedTo(QString(call.text).replace(QStringLiteral("teh"), QStringLiteral("the")) + u'!');
    };
    app->runFix(QStringLiteral("hotkey"));
    // The next triggers must arrive while the request is out, because that is when they ask for a
    // deeper pass.
    ASSERT_TRUE(spinUntil([&] { return app->pipeline()->isCancellable(); }));
    // Two further triggers, yet only one more request is expected: the queue holds a single deeper
    // pass.
    app->runFix(QStringLiteral("hotkey"));
    app->runFix(QStringLiteral("menu"));
    // The second request begins its own 5000 ms only after the first is answered. The clock
    // therefore moves twice, with a wait for the second call in between.
    clock.advance(5000);
    ASSERT_TRUE(spinUntil([&] { return client->calls.size() == 2; }));
    clock.advance(5000);
    waitForLiveRun();
    // One task, one line: the deeper pass ran inside the first run.
    EXPECT_EQ(fixLines().size(), 1);
    EXPECT_EQ(client->calls.size(), 2u);
    // Escape is watched once for the whole run, deeper pass included, and the watch is gone at the
    // end.
    EXPECT_EQ(escape.started, 1);
    EXPECT_TRUE(escape.watches.empty());
}

TEST_F(AppDelegateTest, TriggersAreIgnoredWhilePausedOrHandedToSetup)
{
    launch();
    defaults.setBool(MendraSettings::pausedKey, true);
    // Setup is waiting for the key from here on, yet the first trigger must not reach it: pause is
    // checked before the handover.
    windows.waitsForKey = true;
    app->runFix(QStringLiteral("key"));
    EXPECT_FALSE(windows.calls.contains("keyFired"));
    defaults.setBool(MendraSettings::pausedKey, false);
    app->runFix(QStringLiteral("key"));
    EXPECT_TRUE(windows.calls.contains("keyFired"));
    // A trigger given to setup is used up by it. The turn of the event loop lets a run that was
    // started by mistake show itself as a read.
    EXPECT_FALSE(app->isFixTaskRunning());
    QCoreApplication::processEvents();
    EXPECT_EQ(reader.reads, 0);
    EXPECT_TRUE(fixLines().isEmpty());
}

TEST_F(AppDelegateTest, PracticeRunsInTheBoxInFrontAndTellsSetupOnlyWhenItLanded)
{
    // Setup hears of a run only if the box is its own and the run succeeded. Having nothing to fix
    // counts as success; a write that does not land does not. A row without an answer adds nothing
    // to the client's script.
    const struct {
        const char* name;
        bool setupBox;
        std::function<void(FakeTextTarget&)> box;
        std::optional<FixClientResult> answer;
        bool toldSetup;
    } cases[] = {
        {"setup box, fixed and confirmed", true, [](FakeTextTarget&) {}, changedTo("the cat"), true},
        {"setup box, nothing to fix", true, [](FakeTextTarget&) {}, std::nullopt, true},
        {"setup box, write not confirmed", true, [](FakeTextTarget& b) { b.writesLand = false; }, changedTo("the cat"),
         false},
        {"Home try-it box, nothing to fix", false, [](FakeTextTarget&) {}, std::nullopt, false},
    };
    launch();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        windows.calls.clear();
        anchored.clear();
        // Practice gets its own environment and reader, so the live `reader` must stay at zero
        // reads through all rows.
        auto practiceEnv = std::make_shared<FakeInputEnvironment>();
        auto practiceReader = std::make_shared<FakeSelectionReader>();
        auto box = std::make_shared<FakeTextTarget>(QStringLiteral("teh cat"), TextSpan{0, 7});
        c.box(*box);
        practiceEnv->focusedKey = box->elementKey();
        practiceReader->results.push_back(
            SelectionRead(std::optional(SelectionSnapshot(box->value, box, TextSpan{0, 7}))));
        windows.practice = ShellWindows::PracticeBox{practiceEnv, practiceReader, c.setupBox,
                                                     [] { return std::optional<QRect>(QRect(10, 10, 200, 40)); }};
        if (c.answer)
            client->script.push_back(*c.answer);
        app->runFix(QStringLiteral("key"));
        ASSERT_TRUE(spinUntil([&] { return !app->isPracticeRunning(); }));
        EXPECT_EQ(windows.calls.contains("tryFixed"), c.toldSetup);
        // The run was started with "key" but is logged as practice, which keeps it apart from live
        // fixes.
        EXPECT_TRUE(fixLines().last().startsWith(QStringLiteral("fix trigger=practice outcome=")));
        // The pill is anchored to the practice box for the run and released afterwards.
        EXPECT_EQ(anchored, (std::vector<bool>{true, false}));
        EXPECT_EQ(reader.reads, 0);
        ASSERT_FALSE(client->calls.empty());
        EXPECT_EQ(client->calls.back().language, FixLanguage::auto_);
    }
    // Practice counts nothing.
    EXPECT_EQ(FixStats(defaults, FixStats::isoCalendar()).allTime().fixes, 0);
}

TEST_F(AppDelegateTest, PracticeRunWhoseFixIsStillRunningTakesTheTriggerAsADeeperPass)
{
    launch();
    holdRequests();
    auto practiceEnv = std::make_shared<FakeInputEnvironment>();
    auto practiceReader = std::make_shared<FakeSelectionReader>();
    auto box = std::make_shared<FakeTextTarget>(QStringLiteral("teh cat"), TextSpan{0, 7});
    practiceEnv->focusedKey = box->elementKey();
    practiceReader->results.push_back(SelectionRead(std::optional(SelectionSnapshot(box->value, box, TextSpan{0, 7}))));
    // No anchor function this time, and not the setup box.
    windows.practice = ShellWindows::PracticeBox{practiceEnv, practiceReader, false, {}};
    client->answer = [](const FakeFixClient::Call& call) { return changedTo(call.text + u'.'); };
    app->runFix(QStringLiteral("key"));
    // The practice pipeline may not exist yet, hence the null check before asking it.
    ASSERT_TRUE(spinUntil([&] { return app->practicePipeline() && app->practicePipeline()->isCancellable(); }));
    // A live trigger while practising becomes a deeper pass of the practice run, never a live fix.
    windows.practice.reset();
    app->runFix(QStringLiteral("hotkey"));
    EXPECT_FALSE(app->isFixTaskRunning());
    // As with a live run, each of the two passes needs its own 5000 ms.
    clock.advance(5000);
    ASSERT_TRUE(spinUntil([&] { return client->calls.size() == 2; }));
    clock.advance(5000);
    ASSERT_TRUE(spinUntil([&] { return !app->isPracticeRunning(); }));
    EXPECT_EQ(reader.reads, 0);
    EXPECT_EQ(fixLines().size(), 1);
}

// ---- Escape

TEST_F(AppDelegateTest, EscapeCancelsOnlyWhileTheRequestIsOut)
{
    launch();
    // While the trigger's keys are still held, Escape does nothing.
    env.heldForLooks = 3;
    holdRequests();
    willRead(QStringLiteral("teh cat"));
    client->script.push_back(changedTo(QStringLiteral("the cat")));
    app->runFix(QStringLiteral("hotkey"));
    escape.press();
    // That the request goes out at all proves that the first Escape was ignored.
    ASSERT_TRUE(spinUntil([&] { return app->pipeline()->isCancellable(); }));
    EXPECT_EQ(client->calls.size(), 1u);
    // The clock stands still from here to the end of the run, so it is the cancel that ends it and
    // not an answer.
    escape.press();
    waitForLiveRun();
    EXPECT_EQ(fixLines(), QStringList{QStringLiteral("fix trigger=hotkey outcome=cancelled")});
    EXPECT_TRUE(escape.watches.empty());
    // The late answer is not written.
    clock.advance(5000);
    QCoreApplication::processEvents();
    EXPECT_EQ(reader.reads, 1);
}

// ---- the device key problem

TEST_F(AppDelegateTest, KeyProblemIsShownOnceAndItsTakeDownSparesANewerPill)
{
    // The take-down of the notice has to wait on the manual clock, or it could not be made to fall
    // into the next fix.
    delegateSleeper = &clock;
    launch();
    // Set after launch, which works because the service asks for it through a lambda.
    keyProblem = QStringLiteral("save: keychain status -25291");
    willRead(QStringLiteral("colour"));
    // The fix has to fail for the problem to be shown; KeyProblemMetByALandedFixShowsNoPill covers
    // a fix that lands.
    client->script.push_back(FixClientResult::failure(FixClientError::network("7")));
    app->runFix(QStringLiteral("hotkey"));
    waitForLiveRun();
    const PillState problem = PillState::error(QStringLiteral("Can't save your device key"));
    EXPECT_EQ(pill.current(), problem);
    EXPECT_TRUE(log.contains(QStringLiteral("device key storage: save: keychain status -25291")));

    // A fix started before the notice's two seconds are up keeps its own pill.
    holdRequests();
    willRead(QStringLiteral("teh cat"));
    app->runFix(QStringLiteral("hotkey"));
    ASSERT_TRUE(spinUntil([&] { return app->pipeline()->isCancellable(); }));
    EXPECT_EQ(pill.current(), PillState::working());
    // The old notice comes due now, while the held request still has most of its 5000 ms to go. A
    // take-down that did not check whose pill is up would hide the working one.
    clock.advance(SharedPill::noticeMs);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(pill.current(), PillState::working());

    clock.advance(5000);
    waitForLiveRun();
    // Never a second time in this process.
    EXPECT_EQ(std::count(pill.shown.begin(), pill.shown.end(), problem), 1);
}

TEST_F(AppDelegateTest, KeyProblemMetByALandedFixShowsNoPill)
{
    launch();
    keyProblem = QStringLiteral("read: empty key");
    willRead(QStringLiteral("teh cat"));
    client->script.push_back(changedTo(QStringLiteral("the cat")));
    app->runFix(QStringLiteral("hotkey"));
    waitForLiveRun();
    // The problem is still logged, though the fix landed and the user sees nothing of it.
    EXPECT_TRUE(log.contains(QStringLiteral("device key storage: read: empty key")));
    const PillState problem = PillState::error(QStringLiteral("Can't save your device key"));
    EXPECT_EQ(std::count(pill.shown.begin(), pill.shown.end(), problem), 0);

    // A failed fix would normally bring up the notice. It stays away because the problem was
    // already met once, even though no pill was shown then.
    willRead(QStringLiteral("colour"));
    client->script.push_back(FixClientResult::failure(FixClientError::network("7")));
    app->runFix(QStringLiteral("hotkey"));
    waitForLiveRun();
    EXPECT_EQ(std::count(pill.shown.begin(), pill.shown.end(), problem), 0);
}

// ---- what a delivered fix does

TEST_F(AppDelegateTest, ALiveFixIsCountedOfferedAndTracked)
{
    defaults.setBool(QStringLiteral("MendraMilestoneNotifications"), true);
    launch();
    auto box = willRead(QStringLiteral("teh colour"));
    client->script.push_back(changedTo(QStringLiteral("the color")));
    app->runFix(QStringLiteral("menu"));
    waitForLiveRun();
    EXPECT_EQ(box->value, QStringLiteral("the color"));
    EXPECT_EQ(FixStats(defaults, FixStats::isoCalendar()).allTime().fixes, 1);
    ASSERT_EQ(keepMine.offers.size(), 1u);
    // Two separate changes: "teh" to "the" and "colour" to "color".
    EXPECT_EQ(keepMine.offers[0].changes.size(), 2);
    // Keeping a word puts it back into the box the fix went to.
    EXPECT_EQ(keepMine.offers[0].onKeep(keepMine.offers[0].changes[1]), QStringLiteral("Kept"));
    EXPECT_EQ(box->value, QStringLiteral("the colour"));
    EXPECT_EQ(status.settles, 1);
    EXPECT_TRUE(sound.played.empty()); // the sound is off unless asked for
}

} // namespace

// ---- the diagnostics probe

TEST_F(AppDelegateTest, TheProbeShortcutComesWithTheSwitchAndGoesOnceItIsOff)
{
    // The switch is read at start-up for registering: without it the shortcut is absent, and the
    // second launch, with the switch on, registers it.
    launch();
    EXPECT_FALSE(shortcuts.handlers.contains(ShortcutRegistry::Name::boxProbe));

    switchProbeOn();
    launch();
    ASSERT_TRUE(shortcuts.handlers.contains(ShortcutRegistry::Name::boxProbe));

    // Switched off while the program runs: the next press takes the shortcut away and probes nothing.
    defaults.setBool(BoxProbe::enabledKey, false);
    // The press still reaches the handler, which finds the switch off and removes its own
    // registration.
    EXPECT_TRUE(pressProbe());
    EXPECT_FALSE(shortcuts.handlers.contains(ShortcutRegistry::Name::boxProbe));
    EXPECT_TRUE(appLines().contains(QStringLiteral("probe off: shortcut unregistered")));
    EXPECT_TRUE(probed.empty());
    EXPECT_FALSE(app->isProbeRunning());
}

TEST_F(AppDelegateTest, AProbeOfTheAppInFrontIsSavedAndSaidSoWhileTriggersWait)
{
    // Lets the saved message stay up until the clock is moved, so that triggers can be tried
    // during it.
    delegateSleeper = &clock;
    probeMs = 300;
    switchProbeOn();
    launch();
    ASSERT_TRUE(pressProbe());
    // Noted before the 300 ms wait begins, so it is there as soon as the press returns.
    EXPECT_EQ(probed, std::vector<qint32>{4242});
    ASSERT_TRUE(app->isProbeRunning());

    // Nothing else starts while the probe runs, nor a second probe.
    willRead(QStringLiteral("teh cat"));
    app->runFix(QStringLiteral("hotkey"));
    pressProbe();
    QCoreApplication::processEvents();
    EXPECT_EQ(reader.reads, 0);
    EXPECT_EQ(probed.size(), 1u);

    clock.advance(probeMs);
    ASSERT_TRUE(spinUntil([&] { return reports().size() == 1; }));
    const PillState saved = PillState::error(QStringLiteral("Diagnostics saved"));
    // A good outcome is shown with the error state too: it is the pill used here for a short
    // notice with text.
    EXPECT_EQ(pill.current(), saved);
    // The log names the file, not the folder that holds the user's home.
    const QString path = QDir(*probeFolder).filePath(reports()[0]);
    EXPECT_EQ(appLines().filter(QStringLiteral("probe ")),
              (QStringList{QStringLiteral("probe saved status=completed"),
                           QStringLiteral("probe report: ") + reports()[0]}));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // An empty list means that the validator found no problem with the file as written to disk.
    EXPECT_EQ(mendra::testing::probeReportProblems(file.readAll()), QStringList());

    // The message stays two seconds, and triggers wait until it has gone.
    app->runFix(QStringLiteral("hotkey"));
    QCoreApplication::processEvents();
    EXPECT_EQ(reader.reads, 0);
    clock.advance(SharedPill::noticeMs);
    ASSERT_TRUE(spinUntil([&] { return !app->isProbeRunning(); }));
    EXPECT_EQ(pill.current(), PillState::hidden());
    app->runFix(QStringLiteral("hotkey"));
    waitForLiveRun();
    EXPECT_EQ(reader.reads, 1);
}

TEST_F(AppDelegateTest, AReportThatCannotBeSavedIsSaidSoWithItsStatus)
{
    // An ordinary file takes the place where a folder would be needed, so the path "file/probe"
    // cannot be created.
    QFile blocker(probeRoot.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const struct {
        const char* name;
        std::optional<QString> folder;
    } cases[] = {
        {"no folder named", std::nullopt},
        {"a file where a folder should be", blocker.fileName() + QStringLiteral("/probe")},
    };
    switchProbeOn();
    launch();
    // Replaced after launch, as probe() returns the report current at the time. The refused status
    // must turn up in the log line even though saving failed.
    probeReport = ProbeReport(ProbeStatus::refusedSecureField, probeReport.app);
    for (const auto& c : cases) {
        log.lines.clear();
        probeFolder = c.folder;
        ASSERT_TRUE(pressProbe());
        // The clock is not moved here: the delegate still has the recording sleeper, so its notice
        // does not wait on `clock`.
        ASSERT_TRUE(spinUntil([&] { return !app->isProbeRunning(); })) << c.name;
        EXPECT_EQ(pill.current(), PillState::hidden()) << c.name;
        // The last state shown is the hidden one, so the message is the entry before it.
        EXPECT_EQ(pill.shown.end()[-2], PillState::error(QStringLiteral("Couldn't save diagnostics"))) << c.name;
        // Exactly one line, at error level: a failed save must not also log a report name.
        ASSERT_EQ(log.lines.size(), 1u) << c.name;
        EXPECT_EQ(log.lines[0].level, LogLevel::error) << c.name;
        EXPECT_EQ(log.lines[0].message, QStringLiteral("probe not saved status=refused: secure field")) << c.name;
    }
}

TEST_F(AppDelegateTest, NoProbeWhileAFixRunsOrWithNoAppInFront)
{
    switchProbeOn();
    launch();
    holdRequests();
    willRead(QStringLiteral("teh cat"));
    app->runFix(QStringLiteral("hotkey"));
    // The probe is tried while the request is out, with the live run surely under way.
    ASSERT_TRUE(spinUntil([&] { return app->pipeline()->isCancellable(); }));
    pressProbe();
    EXPECT_TRUE(probed.empty());
    clock.advance(5000);
    waitForLiveRun();

    // The fix is over, so the missing front app is now the only thing that keeps the probe from
    // starting.
    env.frontApp.reset();
    pressProbe();
    EXPECT_TRUE(probed.empty());
    EXPECT_FALSE(app->isProbeRunning());
}
