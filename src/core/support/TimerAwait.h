#pragma once
#include <QMetaObject>
#include <QPointer>
#include <QTimer>

#include <coroutine>

namespace mendra {

// Awaits the next timeout of `timer`, whether or not it is running yet (QCoro's own awaiter returns at once
// for a stopped timer). Resumes from the event loop. The timer must outlive the wait.
class TimerFired {
public:
    explicit TimerFired(QTimer& timer) : timer_(&timer) {}

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h)
    {
        connection_ = QObject::connect(
            timer_, &QTimer::timeout, timer_, [h] { h.resume(); }, Qt::SingleShotConnection);
    }
    void await_resume() const noexcept {}

private:
    QTimer* timer_;
    QMetaObject::Connection connection_;
};

} // namespace mendra
