/*
 * Paints a capsule as a Qt Quick item and works out which pixels such a capsule covers. Both paths
 * draw through fillCapsule, so the painted shape and the region follow the same geometry. The
 * setters repaint and signal only on a real change.
 */
#include "CapsuleShape.h"

#include <QBitmap>
#include <QImage>
#include <QPainter>

namespace mendra {

namespace {

void fillCapsule(QPainter& painter, const QRectF& r, const QColor& color)
{
    // Half the shorter side makes the ends half circles: a 40 by 20 rectangle gets radius 10.
    const qreal radius = std::min(r.width(), r.height()) / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRoundedRect(r, radius, radius);
}

} // namespace

CapsuleShape::CapsuleShape(QQuickItem* parent) : QQuickPaintedItem(parent) {}

void CapsuleShape::setColor(const QColor& color)
{
    if (color != color_) {
        color_ = color;
        update();
        emit changed();
    }
}

void CapsuleShape::setLineColor(const QColor& color)
{
    if (color != lineColor_) {
        lineColor_ = color;
        update();
        emit changed();
    }
}

void CapsuleShape::setLineWidth(qreal width)
{
    if (width != lineWidth_) {
        lineWidth_ = width;
        update();
        emit changed();
    }
}

void CapsuleShape::setSmoothEdges(bool smooth)
{
    if (smooth != smooth_) {
        smooth_ = smooth;
        setAntialiasing(smooth);
        update();
        emit changed();
    }
}

void CapsuleShape::paint(QPainter* painter)
{
    painter->setRenderHint(QPainter::Antialiasing, smooth_);
    const QRectF outer(0, 0, width(), height());
    if (lineWidth_ > 0) {
        fillCapsule(*painter, outer, lineColor_);
        // The ring is what the inner capsule leaves uncovered: 100 by 30 with line width 2 leaves
        // 96 by 26 inside. A translucent fill lets the line colour show through.
        fillCapsule(*painter, outer.adjusted(lineWidth_, lineWidth_, -lineWidth_, -lineWidth_), color_);
    } else {
        fillCapsule(*painter, outer, color_);
    }
}

QRegion CapsuleShape::region(const QRect& bounds)
{
    if (bounds.isEmpty())
        return {};
    QImage image(bounds.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, which would end up in the mask.
    image.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the image is read.
        QPainter painter(&image);
        fillCapsule(painter, QRectF(QPointF(0, 0), bounds.size()), Qt::black);
    }
    // Only alpha counts here, so the black fill merely marks covered pixels.
    QRegion region(QBitmap::fromImage(image.createAlphaMask()));
    region.translate(bounds.topLeft());
    return region;
}

} // namespace mendra
