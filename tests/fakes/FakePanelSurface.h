#pragma once
#include "capture/CaretLocator.h"
#include "shell/ReduceMotionSetting.h"
#include "windows/PanelSurface.h"

#include <QList>

#include <optional>

namespace mendra::fakes {

// A panel window that records how it was placed, shown and taken down; its content asks for `fitting`.
class FakePanelSurface final : public PanelSurface {
public:
    bool isShown() const override { return shown; }
    QSize fittingSize() override { return fitting; }
    void setFrame(const QRect& frame) override { frames.append(frame); }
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

    QSize fitting{100, 40};
    bool shown = false;
    QList<QRect> frames;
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
