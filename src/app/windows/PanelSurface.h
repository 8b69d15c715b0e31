#pragma once
#include <QRect>
#include <QSize>

namespace mendra {

// The window of a floating panel (the pill, the "Keep mine" card): sized, placed, brought to the front without
// taking the focus, taken down.
class PanelSurface {
public:
    virtual ~PanelSurface() = default;
    virtual bool isShown() const = 0;
    // The size its content asks for now.
    virtual QSize fittingSize() = 0;
    // Its frame in global screen coordinates.
    virtual void setFrame(const QRect& frame) = 0;
    virtual void orderFront() = 0;
    virtual void orderOut() = 0;
};

} // namespace mendra
