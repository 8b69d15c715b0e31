/*
 * Keeps a progress and a colour, and on each repaint strokes whatever part of the mark
 * CheckStroke::trimmed() returns for the item's box and that progress. Setters repaint and notify
 * only on a real change.
 */
#include "drawing/DrawnCheck.h"

#include "setup/CheckStroke.h"

#include <QPainter>

namespace mendra {

DrawnCheck::DrawnCheck(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void DrawnCheck::setProgress(qreal progress)
{
    if (progress == progress_)
        return;
    progress_ = progress;
    update();
    emit changed();
}

void DrawnCheck::setColor(const QColor& color)
{
    if (color == color_)
        return;
    color_ = color;
    update();
    emit changed();
}

void DrawnCheck::paint(QPainter* painter)
{
    const QList<QPointF> drawn = CheckStroke::trimmed(QRectF(0, 0, width(), height()), progress_);
    // A line needs two points, so a shorter result leaves the item blank.
    if (drawn.size() < 2)
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    QPen pen(color_, lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    pen.setMiterLimit(10);
    painter->setPen(pen);
    painter->drawPolyline(drawn.data(), int(drawn.size()));
}

} // namespace mendra
