#pragma once
#include "PillSurface.h"
#include "capture/CaretLocator.h"
#include "shell/ReduceMotionSetting.h"

#include <QList>

#include <optional>

namespace mendra::fakes {

// A pill window that records how it was placed, shown and taken down.
class FakePillSurface final : public PillSurface {
public:
    bool isShown() const override { return shown; }
    void moveTo(QPoint topLeft) override { moves.append(topLeft); }
    void orderFront() override
    {
        ++fronts;
        shown = true;
    }
    void orderOut() override
    {
        ++outs;
        shown = false;
    }

    bool shown = false;
    QList<QPoint> moves;
    int fronts = 0;
    int outs = 0;
};

// A caret at a fixed place, or none.
class FixedCaretLocator final : public CaretLocator {
public:
    std::optional<QRect> selectionRect() override { return rect; }
    std::optional<QRect> rect;
};

class FixedReduceMotionSetting final : public ReduceMotionSetting {
public:
    bool reduceMotion() const override { return reduce; }
    bool reduce = false;
};

} // namespace mendra::fakes
