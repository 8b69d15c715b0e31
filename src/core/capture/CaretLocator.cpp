#include "capture/CaretLocator.h"

#include <algorithm>

namespace mendra {

const ScreenArea* screenUnder(QPoint pointer, const QList<ScreenArea>& screens)
{
    for (const ScreenArea& screen : screens)
        if (screen.frame.contains(pointer))
            return &screen;
    return screens.isEmpty() ? nullptr : &screens.front();
}

} // namespace mendra

namespace mendra::PillPlacement {

namespace {

// QRect's right() and bottom() are inclusive; the placement works with exclusive edges.
int rightEdge(const QRect& r) { return r.x() + r.width(); }
int bottomEdge(const QRect& r) { return r.y() + r.height(); }

// Lower bound first, then the upper one: in an area too small for the pill the upper bound wins.
int clampLowerFirst(int value, int lo, int hi) { return std::min(std::max(value, lo), hi); }

} // namespace

QPoint origin(QSize size, std::optional<QRect> near, const QList<ScreenArea>& screens, QPoint pointer)
{
    const int w = size.width();
    const int h = size.height();
    if (near && near->height() > 0 && near->width() >= 0) {
        for (const ScreenArea& screen : screens) {
            // A caret is a rectangle without width; it still lies on its screen.
            const QRect probe(near->topLeft(), QSize(std::max(1, near->width()), near->height()));
            if (!screen.frame.intersects(probe))
                continue;
            const QRect& v = screen.available;
            int x = near->x();
            int y = bottomEdge(*near) + 8;
            if (y + h > bottomEdge(v))
                y = near->y() - 8 - h;
            x = clampLowerFirst(x, v.x() + 8, rightEdge(v) - w - 8);
            y = clampLowerFirst(y, v.y() + 8, bottomEdge(v) - h - 8);
            return {x, y};
        }
    }
    const ScreenArea* chosen = screenUnder(pointer, screens);
    if (!chosen)
        return {0, 0};
    const QRect& v = chosen->available;
    return {v.x() + v.width() / 2 - w / 2, bottomEdge(v) - 48 - h};
}

} // namespace mendra::PillPlacement
