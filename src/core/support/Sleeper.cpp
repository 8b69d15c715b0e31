#include "support/Sleeper.h"

#include "support/TimerAwait.h"
#include <QTimer>

#include <memory>

namespace mendra {

QCoro::Task<void> RealSleeper::sleep(int ms, CancelToken cancel)
{
    if (cancel.isCancelled())
        co_return;
    auto timer = std::make_unique<QTimer>();
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    QPointer<QTimer> guard = timer.get();
    // A cancel makes the timer fire at once, so the awaiting coroutine resumes through the event loop.
    const int id = cancel.onCancel([guard] {
        if (guard)
            guard->start(0);
    });
    timer->start(std::max(0, ms));
    co_await TimerFired(*timer);
    cancel.removeCallback(id);
}

namespace {
QCoro::Task<void> delayed(Sleeper& sleeper, int ms, QPointer<QObject> owner, std::function<void()> action,
                          CancelToken cancel)
{
    co_await sleeper.sleep(ms, cancel);
    if (owner && !cancel.isCancelled())
        action();
}
} // namespace

void runAfter(Sleeper& sleeper, int ms, QPointer<QObject> owner, std::function<void()> action, CancelToken cancel)
{
    // Dropping the task detaches it; its frame lives until the sleep ends.
    (void)delayed(sleeper, ms, std::move(owner), std::move(action), std::move(cancel));
}

} // namespace mendra
