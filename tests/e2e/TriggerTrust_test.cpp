// The trust poller live: the desktop access check answers whether the program is trusted, and the poller installs
// the trigger through the tap monitor, follows the accessibility switch, or reports why nothing can be installed.
#include "accessibility/AccessTrust.h"
#include "accessibility/AccessibilityBus.h"
#include "accessibility/AtspiConnection.h"
#include "accessibility/LiveAccessibilityTrust.h"
#include "keyboard/KeyProbeTap.h"
#include "keyboard/TapMonitor.h"
#include "keyboard/X11KeyboardLayout.h"
#include "session/X11Display.h"

#include "fakes/RecordingLogSink.h"
#include "support/MemoryPreferenceStore.h"
#include "support/ScopedEnv.h"
#include "triggers/PollScheduler.h"
#include "triggers/TrustPoller.h"
#include "triggers/TrustWatch.h"

#include <gtest/gtest.h>

// Last: Xlib's macros would spoil the headers above.
#include "X11TestRig.h"

using namespace mendra;
using namespace mendra::e2e;
using mendra::testsupport::ScopedEnv;

namespace {

// Runs the real trust chain against the rig's X display and accessibility bus, with only the
// preferences and the log sink in memory. The poller asks `trust`, which goes through `access` to
// the bus and the display, and hands the answer to `monitor.apply`. A tap sent by `driver` then
// comes back through the X server and raises `fires`. A test calls `poller.sync()` for the first
// look; later looks need the Qt event loop, which `waitUntil` and `pump` keep running.
class LiveTrust : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(display);
        ASSERT_EQ(bus.isEnabled(), true) << "run through scripts/xsession-rig";
        // The tests tap the right Alt key, so that key has to be the stored choice before the
        // first sync.
        MendraSettings::setTrigger(TriggerSpec::rightOption(), prefs);
    }

    // Declaration order matters: later members are built from earlier ones, and destruction runs
    // backwards, so the poller goes before the monitor and the trust it uses.
    MemoryPreferenceStore prefs;
    fakes::RecordingLogSink sink;
    int fires = 0;
    TapMonitor monitor{[this] { ++fires; }, prefs, Logger(sink, LogCategory::app)};
    std::unique_ptr<X11Display> display = X11Display::open();
    AccessibilityBus bus{display.get()};
    AtspiConnection connection{bus};
    AccessTrust access{display.get(), bus, connection};
    LiveAccessibilityTrust trust{access};
    QtPollScheduler scheduler;
    // What the shell passes: the active choice, and an apply under the given trust on the current layout.
    TrustPoller poller{scheduler, [this] { return MendraSettings::activeTapTrigger(prefs); }, trust,
                       [this](bool trusted) {
                           return monitor.apply(MendraSettings::activeTapTrigger(prefs), trusted,
                                                X11KeyboardLayout::currentFamily());
                       }};
    XTestDriver driver;
};

TEST_F(LiveTrust, TrustedTheTriggerFiresAfterOneSyncAndPausingRemovesIt)
{
    EXPECT_TRUE(trust.isTrusted()) << describe(access.check()).toStdString();
    EXPECT_TRUE(KeyProbeTap::canCreateActiveTap());

    poller.sync();

    EXPECT_EQ(poller.lastTrusted(), true);
    EXPECT_EQ(poller.interval(), TrustWatch::trustedInterval);
    EXPECT_TRUE(monitor.hasMatcher());
    driver.tap(Keys::rightAlt, 80);
    EXPECT_TRUE(waitUntil([this] { return fires == 1; }, 1000));

    // Both poller lambdas read `prefs` at each call, so the next sync sees the pause without a new
    // poller.
    prefs.setBool(MendraSettings::pausedKey, true);
    poller.sync();
    EXPECT_FALSE(poller.interval()) << "paused: the poll stops";
    EXPECT_FALSE(monitor.isListening()) << "paused: the monitors are removed";
    driver.tap(Keys::rightAlt, 80);
    // An absent fire cannot be waited for, so the loop gets half a second in which a late one
    // would raise the count to 2.
    pump(500);
    EXPECT_EQ(fires, 1);
}

TEST_F(LiveTrust, AccessibilitySwitchedOnLaterIsPickedUpByTheNextPoll)
{
    ASSERT_TRUE(bus.setEnabled(false));
    poller.sync();
    EXPECT_EQ(poller.interval(), TrustWatch::untrustedInterval);
    EXPECT_FALSE(monitor.isListening());
    EXPECT_FALSE(monitor.sessionProblem()) << "an X11 session, only waiting for the switch";

    ASSERT_TRUE(bus.setEnabled(true));
    // No sync is called after the switch, so only the scheduled poll can install the trigger; 3000
    // ms covers one 2 s interval with a second to spare.
    EXPECT_TRUE(waitUntil([this] { return monitor.isListening(); }, 3000)) << "the 2 s poll installs it";
    EXPECT_EQ(poller.lastTrusted(), true);
    EXPECT_EQ(poller.interval(), TrustWatch::trustedInterval);
    driver.tap(Keys::rightAlt, 80);
    EXPECT_TRUE(waitUntil([this] { return fires == 1; }, 1000));
}

TEST_F(LiveTrust, UnderWaylandNothingIsInstalledAndTheReasonIsReported)
{
    // The fixture's X display is already open here, so the refusal has to come from the
    // environment as it stands at the check.
    const ScopedEnv wayland("WAYLAND_DISPLAY", "wayland-0");

    EXPECT_FALSE(trust.isTrusted());
    EXPECT_FALSE(KeyProbeTap::canCreateActiveTap());
    poller.sync();

    EXPECT_EQ(poller.lastTrusted(), false);
    EXPECT_EQ(poller.interval(), TrustWatch::untrustedInterval);
    EXPECT_FALSE(monitor.isListening());
    EXPECT_EQ(monitor.sessionProblem(), describe(AccessProblem::waylandSession));
    EXPECT_TRUE(sink.contains(QStringLiteral("trigger: not installed: ") + describe(AccessProblem::waylandSession)));
    // XTest still reaches the X server, so a trigger installed despite the refusal would show up
    // as a fire.
    driver.tap(Keys::rightAlt, 80);
    pump(500);
    EXPECT_EQ(fires, 0);
}

TEST(X11KeyboardLayoutLive, TheRigsPc105ModelIsAnIsoBoard)
{
    EXPECT_EQ(X11KeyboardLayout::currentFamily(), KeyboardFamily::iso);
}

} // namespace
