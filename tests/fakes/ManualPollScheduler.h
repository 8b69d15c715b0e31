#pragma once
#include "triggers/PollScheduler.h"

#include <memory>
#include <vector>

namespace mendra::fakes {

// Timers that run only when the test says so. Keeps every timer ever scheduled, with its interval and whether
// it was cancelled.
class ManualPollScheduler final : public PollScheduler {
public:
    struct Timer {
        double seconds;
        std::function<void()> action;
        bool cancelled = false;
    };

    Cancel schedule(double seconds, std::function<void()> action) override
    {
        auto timer = std::make_shared<Timer>(Timer{seconds, std::move(action)});
        timers.push_back(timer);
        return [timer] { timer->cancelled = true; };
    }

    // The timers still running.
    std::vector<std::shared_ptr<Timer>> running() const
    {
        std::vector<std::shared_ptr<Timer>> live;
        for (const auto& timer : timers)
            if (!timer->cancelled)
                live.push_back(timer);
        return live;
    }

    // One round of every running timer, as if their interval had passed.
    void fire()
    {
        for (const auto& timer : running())
            if (!timer->cancelled)
                timer->action();
    }

    std::vector<std::shared_ptr<Timer>> timers;
};

} // namespace mendra::fakes
