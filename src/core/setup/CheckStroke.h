#pragma once
#include <QList>
#include <QPointF>
#include <QRectF>

#include <array>

// The hand-drawn check mark: a short stroke down to its bottom point, then a long one up to the top right, as an
// open polyline scaled to the rectangle it is drawn in (y grows downward).
namespace mendra::CheckStroke {

std::array<QPointF, 3> points(const QRectF& rect);

// The part of the mark a pen has drawn after `progress` (0...1) of its length: the polyline from the first point
// to where the pen stands. Empty at 0 and below (nothing is drawn); the whole mark at 1 and above.
QList<QPointF> trimmed(const QRectF& rect, double progress);

} // namespace mendra::CheckStroke
