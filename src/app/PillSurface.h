#pragma once
#include <QPoint>

namespace mendra {

// The window that carries the pill: placed, brought to the front without taking the focus, taken down.
class PillSurface {
public:
    virtual ~PillSurface() = default;
    virtual bool isShown() const = 0;
    // The window's top-left corner in global screen coordinates.
    virtual void moveTo(QPoint topLeft) = 0;
    virtual void orderFront() = 0;
    virtual void orderOut() = 0;
};

} // namespace mendra
