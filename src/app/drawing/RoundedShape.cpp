/*
 * Builds one outline function into three uses: painting, hit testing and a pixel region. Because
 * outline() serves them all, a change to how corners are rounded reaches each of them alike.
 */
#include "drawing/RoundedShape.h"

#include <QBitmap>
#include <QImage>
#include <QPainter>

#include <algorithm>

namespace mendra {

RoundedShape::RoundedShape(QQuickItem* parent) : QQuickPaintedItem(parent) {}

// Shared body of the setters: the field comes in by reference, and an unchanged value causes
// neither a repaint nor a signal.
void RoundedShape::set(auto& field, const auto& value)
{
    if (field == value)
        return;
    field = value;
    update();
    emit changed();
}

void RoundedShape::setRadius(qreal radius) { set(radius_, radius); }
void RoundedShape::setColor(const QColor& color) { set(color_, color); }
void RoundedShape::setLineColor(const QColor& color) { set(lineColor_, color); }
void RoundedShape::setLineWidth(qreal width) { set(lineWidth_, width); }

void RoundedShape::setSmoothEdges(bool smooth)
{
    setAntialiasing(smooth);
    set(smooth_, smooth);
}

QPainterPath RoundedShape::outline(const QRectF& r, qreal radius)
{
    // No corner may exceed half the shorter side: at 100 by 30, a radius of -1 or 40 both give 15,
    // while 10 stays 10.
    const qreal most = std::min(r.width(), r.height()) / 2;
    const qreal corner = radius < 0 ? most : std::min(radius, most);
    QPainterPath path;
    if (corner <= 0)
        path.addRect(r);
    else
        path.addRoundedRect(r, corner, corner);
    return path;
}

void RoundedShape::paint(QPainter* painter)
{
    painter->setRenderHint(QPainter::Antialiasing, smooth_);
    painter->setPen(Qt::NoPen);
    const QRectF outer(0, 0, width(), height());
    const QPainterPath whole = outline(outer, radius_);
    if (lineWidth_ <= 0) {
        painter->fillPath(whole, color_);
        return;
    }
    const QRectF innerRect = outer.adjusted(lineWidth_, lineWidth_, -lineWidth_, -lineWidth_);
    // Taking the line width off the radius keeps the ring evenly thick around corners: radius 10
    // and width 2 give 8. The floor of 0 matters because a negative result would mean a capsule; a
    // radius that is already negative is passed on for that very meaning.
    const QPainterPath inner = outline(innerRect, radius_ < 0 ? radius_ : std::max<qreal>(0, radius_ - lineWidth_));
    // An opaque face over the whole shape leaves no seam between the ring and the face; a see-through face must
    // not show the ring's colour through it.
    if (color_.alpha() == 255)
        painter->fillPath(whole, lineColor_);
    else
        painter->fillPath(whole.subtracted(inner), lineColor_);
    painter->fillPath(inner, color_);
}

bool RoundedShape::contains(const QPointF& point) const
{
    // Tests the outer outline, so the ring counts as inside.
    return outline(QRectF(0, 0, width(), height()), radius_).contains(point);
}

QRegion RoundedShape::region(const QRect& bounds, qreal radius)
{
    if (bounds.isEmpty())
        return {};
    QImage image(bounds.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is read. Antialiasing is left off, so
        // each pixel is either filled or clear.
        QPainter painter(&image);
        painter.fillPath(outline(QRectF(QPointF(0, 0), bounds.size()), radius), Qt::black);
    }
    QRegion region(QBitmap::fromImage(image.createAlphaMask()));
    // The image starts at 0, 0, so the region is moved to where the bounds lie.
    region.translate(bounds.topLeft());
    return region;
}

} // namespace mendra
