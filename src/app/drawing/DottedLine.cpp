/*
 * Draws a row of squares, centred vertically, whose thickness also sets the item's implicit
 * height.
 */
#include "drawing/DottedLine.h"

#include <QPainter>

namespace mendra {

DottedLine::DottedLine(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setImplicitHeight(thickness_);
}

void DottedLine::setColor(const QColor& color)
{
    if (color == color_)
        return;
    color_ = color;
    update();
    emit changed();
}

void DottedLine::setThickness(qreal thickness)
{
    // Written as !(thickness > 0) so that NaN is refused along with zero and negatives; a zero
    // step would keep the loop in paint() from ending.
    if (thickness == thickness_ || !(thickness > 0))
        return;
    thickness_ = thickness;
    setImplicitHeight(thickness);
    update();
    emit changed();
}

void DottedLine::paint(QPainter* painter)
{
    const qreal y = (height() - thickness_) / 2;
    // The 0.01 absorbs rounding, so a last dot that just fits is kept: width 10 and thickness 2
    // give dots at 0, 4 and 8.
    for (qreal x = 0; x + thickness_ <= width() + 0.01; x += 2 * thickness_)
        painter->fillRect(QRectF(x, y, thickness_, thickness_), color_);
}

} // namespace mendra
