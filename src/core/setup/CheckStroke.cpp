/*
 * Yields the corner points of a check mark scaled to a rectangle, and the part of it drawn at a
 * given progress, measured along its length.
 */
#include "setup/CheckStroke.h"

#include <QLineF>

#include <cmath>

namespace mendra::CheckStroke {

std::array<QPointF, 3> points(const QRectF& rect)
{
    const auto at = [&](double x, double y) {
        return QPointF(rect.x() + x * rect.width(), rect.y() + y * rect.height());
    };
    return {at(0.06, 0.55), at(0.38, 0.88), at(0.96, 0.14)};
}

QList<QPointF> trimmed(const QRectF& rect, double progress)
{
    // Written as a negation so that NaN also draws nothing.
    if (!(progress > 0))
        return {};
    const auto corners = points(rect);
    const double down = QLineF(corners[0], corners[1]).length();
    const double up = QLineF(corners[1], corners[2]).length();
    // In a 100 by 100 rectangle the strokes are about 46 and 94 long; at 0.5 the 70 to draw cover
    // the first and 24 of the second.
    double left = std::min(progress, 1.0) * (down + up);

    QList<QPointF> drawn{corners[0]};
    for (int i = 0; i < 2; ++i) {
        const QLineF segment(corners[i], corners[i + 1]);
        const double length = segment.length();
        if (left >= length) {
            drawn.append(corners[i + 1]);
            left -= length;
            continue;
        }
        if (left > 0)
            drawn.append(segment.pointAt(left / length));
        break;
    }
    return drawn;
}

} // namespace mendra::CheckStroke
