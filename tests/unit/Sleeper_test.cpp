/*
 * Covers waiting and cancelling: the sleeper that uses real time, the runAfter() helper built on a
 * Sleeper, two sleepers for tests, and tokens that combine others. Real waits are measured with
 * wide margins, while the manual clock makes due times exact. Continuations arrive through the Qt
 * event loop, so the tests have to spin it before they look at a result.
 */
#include "fakes/TestSleepers.h"
#include "support/Sleeper.h"

#include <gtest/gtest.h>

#include <QCoroTask>
#include <QElapsedTimer>
#include <QTimer>

using namespace mendra;

namespace {
// A cancelled sleep returns normally rather than throwing, so the elapsed time comes back in that
// case too.
QCoro::Task<qint64> timedSleep(Sleeper& s, int ms, CancelToken cancel)
{
    QElapsedTimer t;
    t.start();
    co_await s.sleep(ms, cancel);
    co_return t.elapsed();
}
} // namespace

TEST(RealSleeper, SleepsAtLeastTheTimeAsked)
{
    RealSleeper sleeper;
    const qint64 elapsed = QCoro::waitFor(timedSleep(sleeper, 30, {}));
    // One millisecond of slack, because elapsed() reports whole milliseconds.
    EXPECT_GE(elapsed, 29);
}

TEST(RealSleeper, CancelledWaitReturnsEarlyAndNormally)
{
    RealSleeper sleeper;
    CancelToken cancel;
    // The lambda holds a copy of the token. Copies share their state, which is why the sleep and
    // the check at the end both see this cancel.
    QTimer::singleShot(20, [cancel]() mutable { cancel.cancel(); });
    const qint64 elapsed = QCoro::waitFor(timedSleep(sleeper, 10'000, cancel));
    EXPECT_LT(elapsed, 5'000);
    EXPECT_TRUE(cancel.isCancelled());
}

TEST(RealSleeper, AlreadyCancelledTokenDoesNotWait)
{
    RealSleeper sleeper;
    CancelToken cancel;
    cancel.cancel();
    EXPECT_LT(QCoro::waitFor(timedSleep(sleeper, 10'000, cancel)), 1'000);
}

TEST(RunAfter, DoesNothingOnceItsOwnerIsDeleted)
{
    RealSleeper sleeper;
    auto* owner = new QObject;
    bool ran = false;
    runAfter(sleeper, 20, owner, [&ran] { ran = true; });
    delete owner;
    bool later = false;
    // This later timer outlasts the 20 ms of the deleted owner's callback, so that callback had
    // its chance to run before the flag is read.
    QTimer::singleShot(60, [&later] { later = true; });
    ASSERT_TRUE(fakes::spinUntil([&] { return later; }));
    EXPECT_FALSE(ran);
}

TEST(RunAfter, RunsWhileItsOwnerLivesUnlessCancelled)
{
    fakes::ManualClockSleeper clock;
    QObject owner;
    int runs = 0;
    CancelToken cancelled;
    runAfter(clock, 100, &owner, [&runs] { ++runs; });
    // Adding 10 instead of 1 tells the callbacks apart: a final 1 means that only the uncancelled
    // one ran, where 11 would mean both.
    runAfter(clock, 100, &owner, [&runs] { runs += 10; }, cancelled);
    cancelled.cancel();
    clock.advance(99);
    // Without this a callback resumed too early, at 99 of 100 ms, would still sit in the queue and
    // go unnoticed.
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 0);
    clock.advance(1);
    ASSERT_TRUE(fakes::spinUntil([&] { return clock.pending() == 0; }));
    EXPECT_EQ(runs, 1);
}

TEST(ManualClockSleeper, ResumesThroughTheEventLoopNeverInline)
{
    fakes::ManualClockSleeper clock;
    bool resumed = false;
    // The lambda takes parameters instead of captures, because the closure is gone after this
    // statement while the suspended coroutine still needs its references.
    auto task = [](fakes::ManualClockSleeper& c, bool& flag) -> QCoro::Task<void> {
        co_await c.sleep(50);
        flag = true;
    }(clock, resumed);
    clock.advance(50);
    EXPECT_FALSE(resumed) << "advance must not resume the sleeper inline";
    ASSERT_TRUE(fakes::spinUntil([&] { return resumed; }));
}

TEST(RecordingSleeper, RecordsEachSleep)
{
    fakes::RecordingSleeper sleeper;
    QCoro::waitFor([](Sleeper& s) -> QCoro::Task<void> {
        co_await s.sleep(10);
        co_await s.sleep(25);
    }(sleeper));
    EXPECT_EQ(sleeper.sleeps, (std::vector<int>{10, 25}));
    EXPECT_EQ(sleeper.total(), 35);
}

TEST(CancelToken, EitherOfTwoEndsAWaitOnBoth)
{
    struct Case {
        const char* name;
        bool cancelFirst;
        bool before; // cancelled before the combined token is made
    };
    for (const Case c : {Case{"the first", true, false}, Case{"the second", false, false},
                         Case{"the first, already", true, true}, Case{"the second, already", false, true}}) {
        SCOPED_TRACE(c.name);
        CancelToken first;
        CancelToken second;
        CancelToken& told = c.cancelFirst ? first : second;
        if (c.before)
            told.cancel();
        CancelToken either = CancelToken::anyOf(first, second);
        EXPECT_EQ(either.isCancelled(), c.before);
        // In the two "already" rows this is a second cancel, which must change nothing.
        told.cancel();
        EXPECT_TRUE(either.isCancelled());
        // The other one is left alone, and cancelling it later reaches nobody who is gone.
        CancelToken& other = c.cancelFirst ? second : first;
        EXPECT_FALSE(other.isCancelled());
        other.cancel();
    }
    CancelToken neither = CancelToken::anyOf({}, {});
    EXPECT_FALSE(neither.isCancelled());
}
