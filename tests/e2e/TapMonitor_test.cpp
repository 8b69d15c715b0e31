// xsession-rig: --no-a11y
// The tap monitor on a real X server: keys and clicks come from XTest, a window of another client holds the focus.
// Each run turns what the monitor fed its detectors into a trace and replays it through the detectors offline;
// with MENDRA_RECORD_TRACES set to a folder the traces are written there as fixtures.
#include "keyboard/SyntheticKeyLedger.h"
#include "keyboard/TapMonitor.h"
#include "keyboard/XTestKeyStroker.h"
#include "session/X11Display.h"

#include "fakes/RecordingLogSink.h"
#include "support/MemoryPreferenceStore.h"
#include "support/TraceReplayer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QScopeGuard>

#include <chrono>
#include <thread>

// Last: Xlib's macros would spoil the headers above.
#include "X11TestRig.h"

using namespace mendra;
using namespace mendra::e2e;

namespace {

using Clock = std::chrono::steady_clock;

double secondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

// The events the detectors were fed as a trace: for a press trigger its gate's key events (with the modifier
// changes beside them), else the raw listener's.
traces::Trace traceOf(const QString& description, const QList<TapMonitor::Observed>& observed, bool gate)
{
    traces::Trace trace;
    trace.description = description;
    trace.source = QStringLiteral("recorded under Xvfb from XTest keys by the tap monitor's end-to-end test");
    for (const TapMonitor::Observed& event : observed) {
        const bool keyEvent =
            event.type == TapMonitor::Observed::Type::keyDown || event.type == TapMonitor::Observed::Type::keyUp;
        if (keyEvent && event.fromGate != gate)
            continue;
        traces::TraceEvent out;
        out.t = std::round(event.t * 1000) / 1000;
        out.code = event.code;
        out.flags = event.flags;
        out.isRepeat = event.isRepeat;
        switch (event.type) {
        case TapMonitor::Observed::Type::flags:
            out.type = traces::TraceEvent::Type::flags;
            break;
        case TapMonitor::Observed::Type::keyDown:
            out.type = traces::TraceEvent::Type::keyDown;
            break;
        case TapMonitor::Observed::Type::keyUp:
            out.type = traces::TraceEvent::Type::keyUp;
            break;
        case TapMonitor::Observed::Type::mouseDown:
            out.type = traces::TraceEvent::Type::mouseDown;
            out.code = 0;
            break;
        }
        trace.events.append(out);
    }
    return trace;
}

traces::Check modifierTrigger(TriggerSpec spec)
{
    traces::Check check;
    check.detector = traces::Check::Detector::modifierTrigger;
    check.trigger = spec;
    return check;
}

traces::Check detector(traces::Check::Detector kind)
{
    traces::Check check;
    check.detector = kind;
    return check;
}

traces::Check doubleTap(TapModifier target)
{
    traces::Check check = detector(traces::Check::Detector::doubleTap);
    check.target = target;
    return check;
}

traces::Check keyGate(quint16 keyCode)
{
    traces::Check check = detector(traces::Check::Detector::keyGate);
    check.keyCode = keyCode;
    return check;
}

int firesIn(const QList<traces::Outcome>& outcomes)
{
    int fires = 0;
    for (const traces::Outcome& outcome : outcomes)
        if (outcome.outcome == u"fire" || outcome.outcome.startsWith(u"fire "))
            ++fires;
    return fires;
}

// The layout of the fixture files: one event and one check to a line.
QByteArray fixtureText(const QJsonObject& json)
{
    const auto compact = [](const QJsonValue& value) {
        return value.isObject() ? QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact)
                                : QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).chopped(1).mid(1);
    };
    const auto lines = [&compact](const QJsonArray& items) {
        QByteArrayList out;
        for (const QJsonValue& item : items)
            out.append("    " + compact(item));
        return out.join(",\n");
    };
    return "{\n  \"description\": " + compact(json.value(QStringLiteral("description"))) + ",\n  \"source\": " +
        compact(json.value(QStringLiteral("source"))) + ",\n  \"events\": [\n" +
        lines(json.value(QStringLiteral("events")).toArray()) + "\n  ],\n  \"checks\": [\n" +
        lines(json.value(QStringLiteral("checks")).toArray()) + "\n  ]\n}\n";
}

// Fills in each check's outcomes from an offline replay, checks that the check of the installed trigger fired as
// often as the live monitor did, and writes the trace when asked to.
void replayAndKeep(traces::Trace trace, QList<traces::Check> checks, const QString& name, int liveFires)
{
    ASSERT_FALSE(trace.events.isEmpty()) << "nothing was recorded for " << name.toStdString();
    for (traces::Check& check : checks) {
        check.expect = traces::replay(trace, check);
        for (traces::Outcome& outcome : check.expect)
            outcome.t = std::round(outcome.t * 1e6) / 1e6;
    }
    trace.checks = checks;
    EXPECT_EQ(firesIn(checks.constFirst().expect), liveFires)
        << "the detectors decide otherwise offline than live: " << traces::describe(checks.constFirst()).toStdString();

    const QString folder = qEnvironmentVariable("MENDRA_RECORD_TRACES");
    if (folder.isEmpty())
        return;
    QFile file(QDir(folder).filePath(name + QStringLiteral(".json")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(fixtureText(traces::toJson(trace)));
}

class KeyTriggers : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(driver.isOpen());
        monitor.setObserver([this](const TapMonitor::Observed& event) { observed.append(event); });
        driver.setAutoRepeat(300, 40);
    }
    void TearDown() override { monitor.stop(); }

    void install(TapTrigger trigger)
    {
        prefs.setString(MendraSettings::tapTriggerKey, trigger.rawValue());
        ASSERT_TRUE(monitor.apply(trigger, true, KeyboardFamily::ansi));
        settle();
    }
    void installKey(TriggerSpec spec)
    {
        MendraSettings::setTrigger(spec, prefs);
        ASSERT_TRUE(monitor.apply(TapTrigger::key, true, KeyboardFamily::ansi));
        settle();
    }
    // Lets what came before pass, then starts the record afresh.
    void settle()
    {
        pump(200);
        observed.clear();
        fires.clear();
        window.take();
    }

    MemoryPreferenceStore prefs;
    fakes::RecordingLogSink sink;
    QList<Clock::time_point> fires;
    // The program's own strokes, noted in the ledger the monitor shares with the stroker.
    SyntheticKeyLedger ledger;
    TapMonitor monitor{[this] { fires.append(Clock::now()); }, prefs, Logger(sink, LogCategory::app), &ledger};
    QList<TapMonitor::Observed> observed;
    XTestDriver driver;
    FocusWindow window;
    std::unique_ptr<X11Display> display = X11Display::open();
    XTestKeyStroker strokes{display.get(), &ledger};
};

struct GestureCase {
    const char* name;
    const char* description;
    TriggerSpec trigger;
    std::function<void(XTestDriver&)> act;
    int fires;
};

// Two taps of left Alt, `gapMs` apart.
std::function<void(XTestDriver&)> twoLeftAltTaps(int gapMs)
{
    return [gapMs](XTestDriver& d) {
        d.tap(Keys::leftAlt, 70);
        pump(gapMs);
        d.tap(Keys::leftAlt, 70);
    };
}

// The modifier held while C is typed.
std::function<void(XTestDriver&)> typeCWhileHolding(int modifier)
{
    return [modifier](XTestDriver& d) {
        d.press(modifier);
        pump(40);
        d.tap(Keys::c, 40);
        pump(40);
        d.release(modifier);
    };
}

std::string caseName(const ::testing::TestParamInfo<GestureCase>& info)
{
    std::string name = info.param.name;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

class ModifierGestures : public KeyTriggers, public ::testing::WithParamInterface<GestureCase> {};

TEST_P(ModifierGestures, FireOnlyForACleanTapOfTheKey)
{
    const GestureCase& c = GetParam();
    installKey(c.trigger);
    ASSERT_TRUE(monitor.hasMatcher());

    c.act(driver);
    const Clock::time_point released = Clock::now();
    pump(700);

    ASSERT_EQ(fires.size(), c.fires);
    if (c.fires == 1) {
        const double delay = secondsBetween(released, fires.constFirst());
        EXPECT_GE(delay, 0.24) << "a tap is due a quarter second after its release";
        EXPECT_LT(delay, 0.6);
    }
    replayAndKeep(traceOf(QString::fromUtf8(c.description), observed, false),
                  {modifierTrigger(c.trigger), detector(traces::Check::Detector::modifierGestures),
                   doubleTap(TapModifier::option), doubleTap(TapModifier::command)},
                  QStringLiteral("x11-") + QString::fromUtf8(c.name), c.fires);
}

INSTANTIATE_TEST_SUITE_P(
    Xvfb, ModifierGestures,
    ::testing::Values(
        GestureCase{"right-alt-solo-tap", "Right Alt tapped alone for 100 ms", TriggerSpec::rightOption(),
                    [](XTestDriver& d) { d.tap(Keys::rightAlt, 100); }, 1},
        GestureCase{"right-alt-long-hold", "Right Alt held for 450 ms, longer than a tap",
                    TriggerSpec::rightOption(), [](XTestDriver& d) { d.tap(Keys::rightAlt, 450); }, 0},
        GestureCase{"right-alt-c", "Right Alt held while C is typed", TriggerSpec::rightOption(),
                    typeCWhileHolding(Keys::rightAlt), 0},
        GestureCase{"super-c", "Super+C with the left Super tap as the trigger",
                    TriggerSpec{TriggerKeys::leftCommand, TriggerMode::tap},
                    typeCWhileHolding(Keys::leftSuper), 0},
        GestureCase{"super-solo-tap", "Left Super tapped alone for 80 ms",
                    TriggerSpec{TriggerKeys::leftCommand, TriggerMode::tap},
                    [](XTestDriver& d) { d.tap(Keys::leftSuper, 80); }, 1}),
    caseName);

class OptionDoubleTap : public KeyTriggers, public ::testing::WithParamInterface<GestureCase> {};

TEST_P(OptionDoubleTap, FiresOnlyForTwoQuickCleanTaps)
{
    const GestureCase& c = GetParam();
    install(TapTrigger::option);

    c.act(driver);
    pump(600);

    EXPECT_EQ(fires.size(), c.fires);
    replayAndKeep(traceOf(QString::fromUtf8(c.description), observed, false),
                  {doubleTap(TapModifier::option), modifierTrigger({TriggerKeys::leftOption, TriggerMode::doubleTap}),
                   detector(traces::Check::Detector::modifierGestures)},
                  QStringLiteral("x11-") + QString::fromUtf8(c.name), c.fires);
}

INSTANTIATE_TEST_SUITE_P(
    Xvfb, OptionDoubleTap,
    ::testing::Values(GestureCase{"left-alt-double-tap", "Left Alt tapped twice, 80 ms apart", {},
                                  twoLeftAltTaps(80),
                                  1},
                      GestureCase{"left-alt-taps-gap-past-limit", "Left Alt tapped twice, 400 ms apart", {},
                                  twoLeftAltTaps(400),
                                  0},
                      GestureCase{"left-alt-taps-key-between", "Left Alt tapped twice with C typed between", {},
                                  [](XTestDriver& d) {
                                      d.tap(Keys::leftAlt, 60);
                                      pump(20);
                                      d.tap(Keys::c, 30);
                                      pump(20);
                                      d.tap(Keys::leftAlt, 60);
                                  },
                                  0},
                      GestureCase{"left-alt-taps-click-between", "Left Alt tapped twice with a click between", {},
                                  [](XTestDriver& d) {
                                      d.tap(Keys::leftAlt, 60);
                                      pump(30);
                                      d.click(1);
                                      pump(30);
                                      d.tap(Keys::leftAlt, 60);
                                  },
                                  0}),
    caseName);

// The section key of an ANSI board is the grave key below Escape.
constexpr quint16 ansiSection = KeyTrigger::ansiGraveKeyCode;

TEST_F(KeyTriggers, EachSectionPressFiresOnceAndTheFocusedWindowReceivesNoPress)
{
    install(TapTrigger::section);
    ASSERT_TRUE(monitor.keyTap().isRunning());

    driver.tap(Keys::tilde, 80);
    pump(200);
    EXPECT_EQ(fires.size(), 1);
    driver.tap(Keys::tilde, 80);
    pump(300);

    EXPECT_EQ(fires.size(), 2) << "the first release was seen, so the second press is a new one";
    // The releases go on to the window once the grab let go of the keyboard; a release alone types nothing.
    EXPECT_EQ(FocusWindow::pressesOf(window.take(), Keys::tilde), 0);
    replayAndKeep(traceOf(QStringLiteral("The grave key pressed twice as the section trigger"), observed, true),
                  {keyGate(ansiSection), keyGate(KeyTrigger::isoSectionKeyCode)}, QStringLiteral("x11-section-press"),
                  2);
}

TEST_F(KeyTriggers, WithAModifierHeldTheSectionKeyTypesAsUsual)
{
    install(TapTrigger::section);
    const struct {
        const char* name;
        int key;
        unsigned int state;
    } modifiers[] = {{"Super", Keys::leftSuper, Mod4Mask},
                     {"Shift", Keys::leftShift, ShiftMask},
                     {"Ctrl", Keys::leftControl, ControlMask},
                     {"Alt", Keys::leftAlt, Mod1Mask}};
    for (const auto& modifier : modifiers) {
        SCOPED_TRACE(modifier.name);
        settle();
        driver.press(modifier.key);
        pump(40);
        driver.tap(Keys::tilde, 60);
        pump(40);
        driver.release(modifier.key);
        pump(300);

        EXPECT_TRUE(fires.isEmpty());
        EXPECT_EQ(FocusWindow::pressesOf(window.take(), Keys::tilde, modifier.state), 1);
        if (modifier.key == Keys::leftSuper)
            replayAndKeep(traceOf(QStringLiteral("Super held while the grave key is pressed"), observed, true),
                          {keyGate(ansiSection)}, QStringLiteral("x11-section-with-super"), 0);
    }
    // And bare again, it fires.
    settle();
    driver.tap(Keys::tilde, 60);
    pump(300);
    EXPECT_EQ(fires.size(), 1);
    EXPECT_EQ(FocusWindow::pressesOf(window.take(), Keys::tilde), 0);
}

// The GUI thread is busy (a fix's focus search, an accessibility call waiting out its time): the grab still lets
// go of the keyboard at once, so what the user types meanwhile, even while the trigger key is still down,
// reaches the window then and there; the press fires once the thread is free.
TEST_F(KeyTriggers, WhileTheGuiThreadIsBusyTypingReachesTheWindowAtOnce)
{
    install(TapTrigger::section);

    const auto busyUntil = Clock::now() + std::chrono::milliseconds(1500);
    driver.press(Keys::tilde);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    driver.press(Keys::c);
    driver.release(Keys::c);
    driver.release(Keys::tilde);
    driver.press(Keys::k);
    driver.release(Keys::k);
    // The event loop does not run: only the window's own connection is read, as the other program would.
    QList<FocusWindow::Key> received;
    while (Clock::now() < busyUntil && FocusWindow::pressesOf(received, Keys::k) == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        received += window.take();
    }
    EXPECT_EQ(FocusWindow::pressesOf(received, Keys::c, 0), 1) << "typed while the trigger key was down";
    EXPECT_EQ(FocusWindow::pressesOf(received, Keys::k, 0), 1) << "typed after it";
    EXPECT_EQ(FocusWindow::pressesOf(received, Keys::tilde), 0);
    EXPECT_TRUE(fires.isEmpty()) << "nothing ran while the thread was busy";

    pump(300);
    EXPECT_EQ(fires.size(), 1);
}

// Held, the key does not repeat: a repeat would be a press that starts the grab again and takes the keyboard
// from the application for a moment. Its repeat is back once it is released.
TEST_F(KeyTriggers, AHeldSectionKeyFiresOnceAndDoesNotRepeatUntilItIsReleased)
{
    install(TapTrigger::section);
    ASSERT_EQ(keyRepeats(Keys::tilde), true);

    driver.press(Keys::tilde);
    pump(450);
    EXPECT_EQ(keyRepeats(Keys::tilde), false) << "held past the repeat delay";
    pump(450);
    driver.release(Keys::tilde);
    pump(300);

    EXPECT_EQ(fires.size(), 1);
    EXPECT_EQ(FocusWindow::pressesOf(window.take(), Keys::tilde), 0);
    const auto repeats = std::count_if(observed.cbegin(), observed.cend(), [](const TapMonitor::Observed& e) {
        return e.fromGate && e.isRepeat;
    });
    EXPECT_EQ(repeats, 0);
    EXPECT_TRUE(waitUntil([] { return keyRepeats(Keys::tilde) == true; }, 2000)) << "given back at the release";
    replayAndKeep(traceOf(QStringLiteral("The grave key held for 900 ms: it does not repeat while held"), observed,
                          true),
                  {keyGate(ansiSection)}, QStringLiteral("x11-section-held"), 1);
}

// A key the user set not to repeat is left as they set it.
TEST_F(KeyTriggers, ASectionKeySetNotToRepeatStaysSo)
{
    Display* display = XOpenDisplay(nullptr);
    ASSERT_TRUE(display);
    XKeyboardControl off;
    off.key = Keys::tilde;
    off.auto_repeat_mode = AutoRepeatModeOff;
    XChangeKeyboardControl(display, KBKey | KBAutoRepeatMode, &off);
    XSync(display, False);
    const auto restore = qScopeGuard([display] {
        XKeyboardControl on;
        on.key = Keys::tilde;
        on.auto_repeat_mode = AutoRepeatModeOn;
        XChangeKeyboardControl(display, KBKey | KBAutoRepeatMode, &on);
        XCloseDisplay(display);
    });
    install(TapTrigger::section);

    driver.tap(Keys::tilde, 400);
    pump(300);
    EXPECT_EQ(fires.size(), 1);
    EXPECT_EQ(keyRepeats(Keys::tilde), false);
}

// The grab's connection ends while the key is down (the process killed, the connection broken): the next grab
// opened on the display gives the repeat back once the key is up.
TEST_F(KeyTriggers, ARepeatLeftStoppedByALostGrabIsGivenBackByTheNext)
{
    install(TapTrigger::section);
    ASSERT_TRUE(monitor.keyTap().grab());
    driver.press(Keys::tilde);
    ASSERT_TRUE(waitUntil([] { return keyRepeats(Keys::tilde) == false; }, 2000));
    OtherClient session;
    session.killClientOf(monitor.keyTap().grab()->resource());
    driver.release(Keys::tilde);

    EXPECT_TRUE(waitUntil([] { return keyRepeats(Keys::tilde) == true; }, 8000));
    ASSERT_TRUE(waitUntil([] { return !grabIsFree(Keys::tilde); }, 5000)) << "the tap grabbed the key again";
}
// The connection is lost while the key is down, and the tap grabs it again while it is still down: the repeat the
// lost grab stopped is given back at the release, and is no setting of the user's at the next press either.
TEST_F(KeyTriggers, ARepeatStoppedByAGrabLostWhileTheKeyIsDownIsGivenBackAtItsRelease)
{
    install(TapTrigger::section);
    ASSERT_TRUE(monitor.keyTap().grab());
    driver.press(Keys::tilde);
    ASSERT_TRUE(waitUntil([] { return keyRepeats(Keys::tilde) == false; }, 2000));
    OtherClient session;
    session.killClientOf(monitor.keyTap().grab()->resource());
    ASSERT_TRUE(waitUntil([] { return !grabIsFree(Keys::tilde); }, 5000)) << "grabbed again, the key still down";

    driver.release(Keys::tilde);
    EXPECT_TRUE(waitUntil([] { return keyRepeats(Keys::tilde) == true; }, 2000)) << "given back at the release";
    settle();
    driver.press(Keys::tilde);
    pump(450);
    EXPECT_EQ(keyRepeats(Keys::tilde), false) << "stopped while held, as before";
    driver.release(Keys::tilde);
    pump(300);
    EXPECT_EQ(fires.size(), 1);
    EXPECT_TRUE(waitUntil([] { return keyRepeats(Keys::tilde) == true; }, 2000)) << "given back after the next press";
}

// The grab ends while a press of its held key waits to be read (released and pressed again in that moment): the
// repeat is still given back, not stopped again by that press after the grab gave it back.
TEST_F(KeyTriggers, APressQueuedWhileTheGrabEndsLeavesTheRepeatOn)
{
    install(TapTrigger::section);
    driver.press(Keys::tilde);
    ASSERT_TRUE(waitUntil([] { return keyRepeats(Keys::tilde) == false; }, 2000));

    // The server held, the grab's ending waits on it; the keys sent meanwhile reach the grab before its end.
    OtherClient server;
    server.grabServer();
    std::thread meanwhile([&server] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        server.sendKey(Keys::tilde, false);
        server.sendKey(Keys::tilde, true);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        server.ungrabServer();
    });
    monitor.stop();
    meanwhile.join();
    driver.release(Keys::tilde);

    EXPECT_TRUE(waitUntil([] { return keyRepeats(Keys::tilde) == true; }, 2000));
}

TEST_F(KeyTriggers, ACtrlCSentWhileTheSectionKeyIsHeldReachesTheWindow)
{
    install(TapTrigger::section);

    driver.press(Keys::tilde);
    pump(150);
    ASSERT_EQ(fires.size(), 1);
    // What a fix sends: Ctrl+C while the user still holds the trigger key, here slowly enough for the key to
    // repeat with Control held, and a few times, at the pace of the repeats: every one reaches the window.
    driver.press(Keys::leftControl);
    pump(400);
    constexpr int copies = 8;
    for (int i = 0; i < copies; ++i) {
        driver.tap(Keys::c, 20);
        pump(30);
    }
    driver.release(Keys::leftControl);
    pump(200);
    driver.release(Keys::tilde);
    pump(300);

    EXPECT_EQ(fires.size(), 1);
    const QList<FocusWindow::Key> received = window.take();
    EXPECT_EQ(FocusWindow::pressesOf(received, Keys::c, ControlMask), copies);
    for (const FocusWindow::Key& key : received)
        EXPECT_FALSE(key.press && key.keycode == Keys::tilde) << "the held key leaked with state " << key.state;
    replayAndKeep(traceOf(QStringLiteral("Ctrl+C sent while the grave key is held"), observed, true),
                  {keyGate(ansiSection)}, QStringLiteral("x11-section-held-ctrl-c"), 1);
}

TEST_F(KeyTriggers, ASectionKeyHeldByAnotherClientIsReportedAsNotWorking)
{
    OtherClient other;
    other.grab(Keys::tilde, 0);
    prefs.setString(MendraSettings::tapTriggerKey, QStringLiteral("section"));

    EXPECT_FALSE(monitor.apply(TapTrigger::section, true, KeyboardFamily::ansi));

    EXPECT_EQ(monitor.keyTriggerProblem(), QStringLiteral("The ` key is not working."));
    EXPECT_FALSE(monitor.cache().installed) << "the next apply tries again";
    EXPECT_TRUE(sink.contains(QStringLiteral("key trigger: keyCode 50, trusted=true, tap=false")));
    EXPECT_TRUE(sink.contains(QStringLiteral("key trigger: tap not running (source=true); not installed, retrying")))
        << "the listener came up; the grab did not";
}

// The session ends the grab's connection (a kill tool, a broken socket): the tap opens another and grabs the key
// again by itself, and the next press fires and is swallowed as before.
TEST_F(KeyTriggers, ALostGrabConnectionIsMadeAgain)
{
    install(TapTrigger::section);
    ASSERT_TRUE(monitor.keyTap().grab());
    OtherClient session;
    session.killClientOf(monitor.keyTap().grab()->resource());

    // The trial grab runs while the event loop does not, so it never stands in the way of the tap's.
    ASSERT_TRUE(grabIsFree(Keys::tilde)) << "the key was let go with the connection";
    ASSERT_TRUE(waitUntil([] { return !grabIsFree(Keys::tilde); }, 5000));
    EXPECT_FALSE(sink.contains(QStringLiteral("key trigger: re-enable after a disable did not take; reinstalling")));
    settle();
    driver.tap(Keys::tilde, 60);
    pump(300);
    EXPECT_EQ(fires.size(), 1);
    EXPECT_EQ(FocusWindow::pressesOf(window.take(), Keys::tilde), 0);
}

// When the key cannot be had back (another program took it meanwhile), the trigger is installed afresh, said not
// to work while it cannot be, and tried again until it can.
TEST_F(KeyTriggers, AKeyTakenWhileTheGrabWasLostIsReportedAndTakenBackOnceFree)
{
    install(TapTrigger::section);
    ASSERT_TRUE(monitor.keyTap().grab());
    OtherClient other;
    other.killClientOf(monitor.keyTap().grab()->resource());
    // Before the event loop runs again, so before the tap can grab anew.
    other.grab(Keys::tilde, 0);

    ASSERT_TRUE(waitUntil(
        [&] {
            return sink.contains(QStringLiteral("key trigger: re-enable after a disable did not take; reinstalling"));
        },
        5000));
    EXPECT_FALSE(monitor.keyTap().isRunning());
    EXPECT_EQ(monitor.keyTriggerProblem(), QStringLiteral("The ` key is not working."));

    other.ungrab(Keys::tilde, 0);
    ASSERT_TRUE(waitUntil([&] { return monitor.keyTap().isRunning(); }, 8000)) << "tried again every 2 s";
    EXPECT_EQ(monitor.keyTriggerProblem(), std::nullopt);
    settle();
    driver.tap(Keys::tilde, 60);
    pump(300);
    EXPECT_EQ(fires.size(), 1);
    EXPECT_EQ(FocusWindow::pressesOf(window.take(), Keys::tilde), 0);
}

// Num Lock's key moved to modifier `index` while this lives, as xmodmap or a layout switch moves it; then put back.
class NumLockMoved {
public:
    explicit NumLockMoved(int index) : display_(XOpenDisplay(nullptr))
    {
        if (!display_)
            return;
        original_ = XGetModifierMapping(display_);
        XModifierKeymap* map = XGetModifierMapping(display_);
        for (int i = 0; i < 8; ++i)
            map = XDeleteModifiermapEntry(map, Keys::numLock, i);
        map = XInsertModifiermapEntry(map, Keys::numLock, index);
        ok_ = XSetModifierMapping(display_, map) == MappingSuccess;
        XFreeModifiermap(map);
        XSync(display_, False);
    }
    ~NumLockMoved()
    {
        if (!display_)
            return;
        if (original_) {
            XSetModifierMapping(display_, original_);
            XFreeModifiermap(original_);
        }
        XSync(display_, False);
        XCloseDisplay(display_);
    }
    NumLockMoved(const NumLockMoved&) = delete;
    NumLockMoved& operator=(const NumLockMoved&) = delete;

    bool ok() const { return ok_; }

private:
    Display* display_;
    XModifierKeymap* original_ = nullptr;
    bool ok_ = false;
};

// The keyboard mapping moves Num Lock to another modifier: the grabs follow, so with Num Lock on the key still
// fires and does not reach the window.
TEST_F(KeyTriggers, WhenNumLockMovesToAnotherModifierTheGrabFollows)
{
    install(TapTrigger::section);
    {
        NumLockMoved moved(Mod3MapIndex);
        ASSERT_TRUE(moved.ok());
        // Tried on the old modifier, so that the trial never stands in the way of the new grabs.
        ASSERT_TRUE(waitUntil([] { return grabIsFree(Keys::tilde, Mod2Mask); }, 5000))
            << "the grab stayed on the old Num Lock modifier";
        driver.tap(Keys::numLock, 40);
        pump(100);
        settle();
        driver.tap(Keys::tilde, 60);
        pump(300);
        driver.tap(Keys::numLock, 40);
        pump(100);
        EXPECT_EQ(fires.size(), 1);
        EXPECT_EQ(FocusWindow::pressesOf(window.take(), Keys::tilde), 0);
    }
    EXPECT_TRUE(waitUntil([] { return grabIsFree(Keys::tilde, Mod3Mask); }, 5000)) << "and back again";
    EXPECT_FALSE(sink.contains(QStringLiteral("key trigger: re-enable after a disable did not take; reinstalling")));
}

TEST_F(KeyTriggers, ApplyingTheSameSectionTriggerAgainInstallsNothingUntilTheF18AliasIsSwitchedOn)
{
    install(TapTrigger::section);
    const auto installs = [this] {
        return std::count_if(sink.lines.cbegin(), sink.lines.cend(), [](const fakes::RecordingLogSink::Line& line) {
            return line.message.startsWith(u"key trigger: keyCode");
        });
    };
    ASSERT_EQ(installs(), 1);

    EXPECT_TRUE(monitor.apply(TapTrigger::section, true, KeyboardFamily::ansi));
    EXPECT_EQ(installs(), 1);
    driver.tap(Keys::f18, 60);
    pump(200);
    EXPECT_TRUE(fires.isEmpty()) << "F18 is no section key without the alias";

    prefs.setBool(MendraSettings::f18AliasKey, true);
    EXPECT_TRUE(monitor.apply(TapTrigger::section, true, KeyboardFamily::ansi));
    EXPECT_EQ(installs(), 2);
    EXPECT_EQ(monitor.keyTap().aliases(), QSet<quint16>{KeyTrigger::f18KeyCode});
    settle();
    driver.tap(Keys::f18, 60);
    pump(200);
    EXPECT_EQ(fires.size(), 1);
    EXPECT_EQ(FocusWindow::pressesOf(window.take(), Keys::f18), 0);
}

TEST_F(KeyTriggers, ChangingTheStoredKeyFromATapToAPressSwapsTheMatcherForAGrab)
{
    installKey(TriggerSpec::rightOption());
    ASSERT_TRUE(monitor.hasMatcher());
    EXPECT_TRUE(sink.contains(QStringLiteral("trigger: key 61 tap, monitors=2")));

    MendraSettings::setTrigger({KeyTrigger::f18KeyCode, TriggerMode::press}, prefs);
    EXPECT_TRUE(monitor.apply(TapTrigger::key, true, KeyboardFamily::ansi));

    EXPECT_FALSE(monitor.hasMatcher());
    EXPECT_TRUE(monitor.keyTap().isRunning());
    EXPECT_EQ(monitor.keyTap().keyCode(), KeyTrigger::f18KeyCode);
    EXPECT_TRUE(monitor.keyTap().aliases().isEmpty());
    settle();
    driver.tap(Keys::rightAlt, 80);
    driver.tap(Keys::f18, 60);
    pump(500);
    EXPECT_EQ(fires.size(), 1) << "only the press of F18";
    const QList<FocusWindow::Key> received = window.take();
    EXPECT_EQ(FocusWindow::pressesOf(received, Keys::rightAlt, 0), 1) << "right Alt is no longer watched or held";
    EXPECT_EQ(FocusWindow::pressesOf(received, Keys::f18, 0), 0);
}

TEST_F(KeyTriggers, NothingIsInstalledUntilTrustedAndThenTheTriggerWorks)
{
    prefs.setString(MendraSettings::tapTriggerKey, QStringLiteral("option"));
    EXPECT_TRUE(monitor.apply(TapTrigger::option, false, KeyboardFamily::ansi));
    EXPECT_FALSE(monitor.isListening());
    EXPECT_TRUE(sink.contains(QStringLiteral("trigger: waiting for Accessibility before installing option")));
    EXPECT_FALSE(monitor.sessionProblem()) << "this is a usable X11 session";

    driver.tap(Keys::leftAlt, 60);
    pump(60);
    driver.tap(Keys::leftAlt, 60);
    pump(300);
    EXPECT_TRUE(fires.isEmpty());

    EXPECT_TRUE(monitor.apply(TapTrigger::option, true, KeyboardFamily::ansi));
    EXPECT_TRUE(monitor.isListening());
    EXPECT_TRUE(sink.contains(QStringLiteral("tap trigger: option, trusted=true, monitors=2")));
    settle();
    driver.tap(Keys::leftAlt, 60);
    pump(60);
    driver.tap(Keys::leftAlt, 60);
    pump(300);
    EXPECT_EQ(fires.size(), 1);
}

TEST_F(KeyTriggers, OffInstallsNothingAndStopReleasesTheGrab)
{
    install(TapTrigger::section);
    EXPECT_TRUE(monitor.apply(TapTrigger::off, true, KeyboardFamily::ansi));
    EXPECT_FALSE(monitor.isListening());
    EXPECT_FALSE(monitor.keyTap().isRunning());

    settle();
    driver.tap(Keys::tilde, 60);
    pump(300);
    EXPECT_TRUE(fires.isEmpty());
    EXPECT_EQ(FocusWindow::pressesOf(window.take(), Keys::tilde, 0), 1);
}

} // namespace

// Our own select-all, copy and paste strokes, sent as a fix sends them with a trigger installed: the monitor
// claims each of their events once from the ledger, however many ways it saw it, so they fire nothing, break no
// gesture of the user around them and reach the detectors as no key at all.
TEST_F(KeyTriggers, OwnStrokesAreNoKeysOfTheUser)
{
    struct Case {
        const char* name;
        std::function<void()> install;
        std::function<void()> act;
        int fires;
        int controlCPresses; // reaching the focused window
    };
    const auto post = [this](BoxKey key) { ASSERT_TRUE(strokes.post({key})); };
    const Case cases[] = {
        // The copy would be a key between the taps, which ends a double tap.
        {"copy between two quick taps of left Alt", [this] { install(TapTrigger::option); },
         [&] {
             driver.tap(Keys::leftAlt, 60);
             pump(20);
             post(BoxKey::copy);
             pump(20);
             driver.tap(Keys::leftAlt, 60);
         },
         1, 1},
        // Every stroke is a chord of Control: none may pass for a tap of it.
        {"select all, copy and paste under a left Control tap trigger",
         [this] { installKey({TriggerKeys::leftControl, TriggerMode::tap}); },
         [&] {
             post(BoxKey::selectAll);
             pump(60);
             post(BoxKey::copy);
             pump(60);
             post(BoxKey::paste);
         },
         0, 1},
        // While the fired key is down its repeats are grabbed under every modifier; the copy's Control must not
        // make them leak, nor be taken for the user's.
        {"copy while the section key that fired is held", [this] { install(TapTrigger::section); },
         [&] {
             driver.press(Keys::tilde);
             pump(150);
             post(BoxKey::copy);
             pump(150);
             driver.release(Keys::tilde);
         },
         1, 1},
    };
    // Control, or a key other than the section key, fed to the detectors; the gate of a press trigger is told of
    // its own key only.
    const auto ofOurs = [](const TapMonitor::Observed& event) {
        if (event.fromGate || event.code == ansiSection)
            return false;
        return event.code == TriggerKeys::leftControl || event.type == TapMonitor::Observed::Type::keyDown
            || (event.flags & TriggerKeys::controlBit) != 0;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.install();
        if (::testing::Test::HasFatalFailure())
            return;
        c.act();
        // Long enough for a tap to be due, short enough that an unclaimed note is not forgotten yet.
        pump(400);

        EXPECT_EQ(fires.size(), c.fires);
        for (const TapMonitor::Observed& event : std::as_const(observed)) {
            EXPECT_FALSE(ofOurs(event)) << "the detectors were fed a key of ours: code " << event.code << " flags "
                                        << event.flags;
        }
        EXPECT_EQ(ledger.pending(), 0) << "every event of ours was claimed";
        EXPECT_EQ(FocusWindow::pressesOf(window.take(), Keys::c, ControlMask), c.controlCPresses);
        monitor.stop();
    }
}
