/*
 * Gives tests control over waiting: one sleeper ends each sleep on a coming loop turn, the other
 * holds sleeps until its clock is advanced or they are cancelled. Both resume through a
 * zero-millisecond timer, so the event loop has to run after an advance, which spinUntil does
 * while it polls a condition.
 */
#include "fakes/TestSleepers.h"

#include <QCoreApplication>
#include "support/TimerAwait.h"
#include <QElapsedTimer>

#include <algorithm>
#include <numeric>

namespace mendra::fakes {

namespace {
// Resumes the caller on the next turn of the event loop.
QCoro::Task<void> nextTurn()
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(0);
    co_await TimerFired(timer);
}
} // namespace

QCoro::Task<void> RecordingSleeper::sleep(int ms, CancelToken)
{
    sleeps.push_back(ms);
    co_await nextTurn();
}

int RecordingSleeper::total() const
{
    return std::accumulate(sleeps.begin(), sleeps.end(), 0);
}

struct ManualClockSleeper::Waiter {
    qint64 deadline = 0;
    QTimer timer; // started with 0 ms when the waiter is due
};

QCoro::Task<void> ManualClockSleeper::sleep(int ms, CancelToken cancel)
{
    auto waiter = std::make_shared<Waiter>();
    waiter->deadline = nowMs_ + std::max(0, ms);
    waiter->timer.setSingleShot(true);
    // Weak, so the cancel callback does not keep the waiter and its timer alive.
    std::weak_ptr<Waiter> weak = waiter;
    const int id = cancel.onCancel([weak] {
        if (auto w = weak.lock())
            w->timer.start(0);
    });
    // A sleep of zero or less ends without any advance.
    if (ms <= 0)
        waiter->timer.start(0);
    waiters_.push_back(waiter);
    co_await TimerFired(waiter->timer);
    cancel.removeCallback(id);
    // Removed only on resuming, so until then a due sleep still counts as pending.
    waiters_.erase(std::remove(waiters_.begin(), waiters_.end(), waiter), waiters_.end());
}

void ManualClockSleeper::advance(qint64 ms)
{
    nowMs_ += ms;
    // A sleep of 50 begun at 100 is due once the clock reads 150. A timer already active is about
    // to fire and is left alone.
    for (auto& w : waiters_)
        if (w->deadline <= nowMs_ && !w->timer.isActive())
            w->timer.start(0);
}

int ManualClockSleeper::pending() const
{
    return int(waiters_.size());
}

int ManualClockSleeper::due() const
{
    return int(std::count_if(waiters_.begin(), waiters_.end(), [this](const auto& w) { return w->deadline <= nowMs_; }));
}

bool spinUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

} // namespace mendra::fakes
