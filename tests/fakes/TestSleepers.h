#pragma once
#include "support/Sleeper.h"


#include <QTimer>

#include <vector>

namespace mendra::fakes {

// Finishes every sleep at once, through the event loop, and records the milliseconds asked for.
class RecordingSleeper final : public Sleeper {
public:
    QCoro::Task<void> sleep(int ms, CancelToken cancel = {}) override;

    std::vector<int> sleeps;
    int total() const;
};

// A manual clock: sleeps end when the test moves the clock past their deadline (advance), and then resume
// through the event loop, never inline. A cancelled sleep ends at the next turn of the loop.
class ManualClockSleeper final : public Sleeper {
public:
    QCoro::Task<void> sleep(int ms, CancelToken cancel = {}) override;

    qint64 now() const { return nowMs_; }
    // Moves the clock on by `ms` and lets every sleep due by then resume.
    void advance(qint64 ms);
    int pending() const;
    // The sleeps whose deadline has passed but that have not resumed yet.
    int due() const;

private:
    struct Waiter;
    qint64 nowMs_ = 0;
    std::vector<std::shared_ptr<Waiter>> waiters_;
};

// Runs the event loop until `done` is true or `timeoutMs` passes; true when done.
bool spinUntil(const std::function<bool()>& done, int timeoutMs = 2000);

} // namespace mendra::fakes
