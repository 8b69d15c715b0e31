/*
 * Replaces the monitor with a log: a test presets the answer and the problem, then reads back the
 * arguments of each apply in call order.
 */
#pragma once
#include "triggers/TriggerMonitor.h"

#include <vector>

namespace mendra::fakes {

// Records every apply; answers `complete` and reports `problem`.
class FakeTriggerMonitor final : public TriggerMonitor {
public:
    struct Apply {
        TapTrigger trigger;
        bool trusted;
        KeyboardFamily layout;
    };

    bool apply(TapTrigger trigger, bool trusted, KeyboardFamily layout) override
    {
        // Logged whatever the answer, so an apply that returns false counts too.
        applies.push_back({trigger, trusted, layout});
        return complete;
    }
    std::optional<QString> keyTriggerProblem() const override { return problem; }

    std::vector<Apply> applies;
    bool complete = true;
    std::optional<QString> problem;
};

} // namespace mendra::fakes
