#include "triggers/PollScheduler.h"

#include <QPointer>
#include <QTimer>

#include <cmath>

namespace mendra {

PollScheduler::Cancel QtPollScheduler::schedule(double seconds, std::function<void()> action)
{
    auto* timer = new QTimer(&timers_);
    timer->setInterval(static_cast<int>(std::lround(seconds * 1000)));
    QObject::connect(timer, &QTimer::timeout, timer, std::move(action));
    timer->start();
    return [timer = QPointer<QTimer>(timer)] {
        if (!timer)
            return;
        timer->stop();
        // Later: the cancel may come from the timer's own timeout.
        timer->deleteLater();
    };
}

} // namespace mendra
