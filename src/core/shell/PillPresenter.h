#pragma once
#include "shell/PillState.h"

namespace mendra {

// Puts a pill state on screen, replacing what is shown; hidden takes the pill down. GUI thread only.
class PillPresenter {
public:
    PillPresenter() = default;
    virtual ~PillPresenter() = default;
    PillPresenter(const PillPresenter&) = delete;
    PillPresenter& operator=(const PillPresenter&) = delete;

    virtual void show(const PillState& state) = 0;
};

} // namespace mendra
