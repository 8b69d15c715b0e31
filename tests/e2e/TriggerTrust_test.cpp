// xsession-rig: --no-a11y
// The trust poller live: the X11 session answers whether the program is trusted, and the poller installs the
// trigger through the tap monitor, or reports why it cannot.
#include "TapMonitor.h"
#include "X11AccessibilityTrust.h"
#include "X11KeyboardLayout.h"
#include "X11Session.h"

#include "fakes/RecordingLogSink.h"
#include "support/MemoryPreferenceStore.h"
#include "triggers/PollScheduler.h"
#include "triggers/TrustPoller.h"
#include "triggers/TrustWatch.h"

#include <gtest/gtest.h>

// Last: Xlib's macros would spoil the headers above.
#include "X11TestRig.h"

using namespace mendra;
using namespace mendra::e2e;

namespace {

// Sets an environment variable for the length of a test.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value)
        : name_(name), old_(qgetenv(name)), had_(qEnvironmentVariableIsSet(name))
    {
        qputenv(name, value);
    }
    ~ScopedEnv()
    {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    QByteArray old_;
    bool had_;
};

class LiveTrust : public ::testing::Test {
protected:
    void SetUp() override { MendraSettings::setTrigger(TriggerSpec::rightOption(), prefs); }

    MemoryPreferenceStore prefs;
    fakes::RecordingLogSink sink;
    int fires = 0;
    TapMonitor monitor{[this] { ++fires; }, prefs, Logger(sink, LogCategory::app)};
    X11AccessibilityTrust trust;
    QtPollScheduler scheduler;
    // What the shell passes: the active choice, and an apply under the given trust on the current layout.
    TrustPoller poller{scheduler, [this] { return MendraSettings::activeTapTrigger(prefs); }, trust,
                       [this](bool trusted) {
                           return monitor.apply(MendraSettings::activeTapTrigger(prefs), trusted,
                                                X11KeyboardLayout::currentFamily());
                       }};
    XTestDriver driver;
};

TEST_F(LiveTrust, AnX11SessionIsTrustedAndTheTriggerFiresAfterOneSync)
{
    EXPECT_TRUE(X11Session::check().usable) << X11Session::check().reason.toStdString();
    EXPECT_TRUE(X11Session::canCreateActiveTap());

    poller.sync();

    EXPECT_EQ(poller.lastTrusted(), true);
    EXPECT_EQ(poller.interval(), TrustWatch::trustedInterval);
    EXPECT_TRUE(monitor.hasMatcher());
    driver.tap(Keys::rightAlt, 80);
    EXPECT_TRUE(waitUntil([this] { return fires == 1; }, 1000));

    prefs.setBool(MendraSettings::pausedKey, true);
    poller.sync();
    EXPECT_FALSE(poller.interval()) << "paused: the poll stops";
    EXPECT_FALSE(monitor.isListening()) << "paused: the monitors are removed";
    driver.tap(Keys::rightAlt, 80);
    pump(500);
    EXPECT_EQ(fires, 1);
}

TEST_F(LiveTrust, UnderWaylandNothingIsInstalledAndTheReasonIsReported)
{
    const ScopedEnv wayland("WAYLAND_DISPLAY", "wayland-0");

    EXPECT_FALSE(trust.isTrusted());
    EXPECT_FALSE(X11Session::canCreateActiveTap());
    poller.sync();

    EXPECT_EQ(poller.lastTrusted(), false);
    EXPECT_EQ(poller.interval(), TrustWatch::untrustedInterval);
    EXPECT_FALSE(monitor.isListening());
    ASSERT_TRUE(monitor.sessionProblem());
    EXPECT_TRUE(monitor.sessionProblem()->contains(u"Wayland"));
    EXPECT_TRUE(sink.contains(QStringLiteral("trigger: not installed: ") + *monitor.sessionProblem()));
    driver.tap(Keys::rightAlt, 80);
    pump(500);
    EXPECT_EQ(fires, 0);
}

TEST(X11KeyboardLayoutLive, TheRigsPc105ModelIsAnIsoBoard)
{
    EXPECT_EQ(X11KeyboardLayout::currentFamily(), KeyboardFamily::iso);
}

} // namespace
