#pragma once
#include "shell/PillPresenter.h"

#include <vector>

namespace mendra::fakes {

// Keeps every state shown, in order.
class RecordingPillPresenter final : public PillPresenter {
public:
    void show(const PillState& state) override { shown.push_back(state); }

    // What is on screen now: the last state shown, hidden before any.
    PillState current() const { return shown.empty() ? PillState::hidden() : shown.back(); }

    std::vector<PillState> shown;
};

} // namespace mendra::fakes
