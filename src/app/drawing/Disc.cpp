/*
 * Stores the fill colour of an ellipse stretched over the item, and repaints and notifies only
 * when a setter call really changes it.
 */
#include "drawing/Disc.h"

#include <QPainter>

namespace mendra {

void Disc::setColor(const QColor& color)
{
    if (color == color_)
        return;
    color_ = color;
    update();
    emit colorChanged();
}

void Disc::paint(QPainter* painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(color_);
    painter->drawEllipse(QRectF(0, 0, width(), height()));
}

} // namespace mendra
