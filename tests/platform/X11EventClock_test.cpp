/*
 * Checks how X server times in milliseconds become seconds that don't wrap, and how the local
 * clock is turned into server time. Each test feeds its own clock pairs of server time and local
 * arrival.
 */
#include "keyboard/X11EventClock.h"

#include <gtest/gtest.h>

using namespace mendra;
using namespace std::chrono_literals;

namespace {

X11EventClock::Local at(double seconds)
{
    return X11EventClock::Local(std::chrono::duration_cast<X11EventClock::Local::duration>(
        std::chrono::duration<double>(seconds)));
}

TEST(X11EventClock, ServerTimesUnwrapPastTheirThirtyTwoBits)
{
    X11EventClock clock;
    EXPECT_DOUBLE_EQ(clock.seconds(0xFFFFFF00U, at(100)), 0xFFFFFF00U / 1000.0);
    // 0x100 is 512 ms past the wrap.
    EXPECT_DOUBLE_EQ(clock.seconds(0x00000100U, at(100.5)), (0x100000000LL + 0x100) / 1000.0) << "wrapped";
    EXPECT_DOUBLE_EQ(clock.seconds(0xFFFFFFF0U, at(100.5)), 0xFFFFFFF0U / 1000.0) << "a slightly older event";
}

TEST(X11EventClock, NowFollowsTheLocalClockFromTheQuickestArrival)
{
    X11EventClock clock;
    EXPECT_DOUBLE_EQ(clock.now(at(7)), 7) << "before any event the local clock stands in";

    clock.seconds(1000, at(51.020)); // arrived 20 ms late
    clock.seconds(2000, at(52.005)); // 5 ms late: the better offset
    clock.seconds(3000, at(53.050));
    // The offsets are 50.020, 50.005 and 50.050 s; the smallest gives 60.005 - 50.005 = 10.0.
    EXPECT_NEAR(clock.now(at(60.005)), 10.0, 1e-9);
}

} // namespace
