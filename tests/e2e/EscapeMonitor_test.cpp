// xsession-rig: --no-a11y
// Escape on a real X server reaches a watch while it lasts, and still reaches the focused window.
#include "keyboard/X11EscapeMonitor.h"

#include "fakes/RecordingLogSink.h"

#include <gtest/gtest.h>

// Last: Xlib's macros would spoil the headers above.
#include "X11TestRig.h"

using namespace mendra;
using namespace mendra::e2e;

namespace {
constexpr int escapeKey = 9;
}

TEST(EscapeMonitor, SeesEscapeOnlyWhileWatchedAndLeavesItToTheFocusedWindow)
{
    fakes::RecordingLogSink sink;
    X11EscapeMonitor monitor{Logger(sink, LogCategory::app)};
    FocusWindow window;
    XTestDriver driver;

    int first = 0;
    int second = 0;
    const auto stopFirst = monitor.watch([&] { ++first; });
    const auto stopSecond = monitor.watch([&] { ++second; });
    pump(100);
    driver.tap(escapeKey);
    ASSERT_TRUE(waitUntil([&] { return first == 1 && second == 1; }, 2000));
    driver.tap(Keys::g); // other keys are not Escape
    pump(150);
    EXPECT_EQ(first, 1);

    stopFirst();
    driver.tap(escapeKey);
    ASSERT_TRUE(waitUntil([&] { return second == 2; }, 2000));
    EXPECT_EQ(first, 1);

    stopSecond();
    stopSecond(); // twice is harmless
    driver.tap(escapeKey);
    pump(200);
    EXPECT_EQ(second, 2);
    // The window with the focus got every Escape: the monitor never took the key.
    EXPECT_EQ(FocusWindow::pressesOf(window.take(), escapeKey, 0), 3);
    EXPECT_TRUE(sink.lines.empty());
}
