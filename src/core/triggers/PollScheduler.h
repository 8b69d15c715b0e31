#pragma once
#include <QObject>

#include <functional>

namespace mendra {

// Starts repeating timers on the calling (GUI) thread.
class PollScheduler {
public:
    using Cancel = std::function<void()>;

    virtual ~PollScheduler() = default;
    // Runs `action` every `seconds` until the returned function is called. Cancelling twice, or from inside the
    // action, is fine.
    virtual Cancel schedule(double seconds, std::function<void()> action) = 0;
};

// Repeating Qt timers, owned by the scheduler: none outlives it.
class QtPollScheduler final : public PollScheduler {
public:
    Cancel schedule(double seconds, std::function<void()> action) override;

private:
    QObject timers_;
};

} // namespace mendra
