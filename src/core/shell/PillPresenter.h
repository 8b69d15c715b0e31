#pragma once
#include "shell/PillState.h"

#include <QtGlobal>

namespace mendra {

// Puts a pill state on screen, replacing what is shown; hidden takes the pill down. GUI thread only.
class PillPresenter {
public:
    PillPresenter() = default;
    virtual ~PillPresenter() = default;
    Q_DISABLE_COPY_MOVE(PillPresenter)

    virtual void show(const PillState& state) = 0;
};

} // namespace mendra
