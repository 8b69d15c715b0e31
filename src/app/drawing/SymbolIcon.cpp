/*
 * Passes an icon's properties on to SymbolPainter, which does the drawing. The setters ignore
 * unchanged values and otherwise go through refresh(), as does the constructor, so the implicit
 * size is right before any property is set.
 */
#include "drawing/SymbolIcon.h"

#include "drawing/SymbolPainter.h"

#include <QPainter>

namespace mendra {

SymbolIcon::SymbolIcon(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    refresh();
}

void SymbolIcon::refresh()
{
    // Implicit size depends on the point size alone: 13 gives a square of 13.65.
    const qreal side = SymbolPainter::side(pointSize_);
    setImplicitSize(side, side);
    update();
    emit changed();
}

void SymbolIcon::setName(const QString& name)
{
    if (name != name_) {
        name_ = name;
        refresh();
    }
}

void SymbolIcon::setPointSize(qreal size)
{
    if (size != pointSize_) {
        pointSize_ = size;
        refresh();
    }
}

void SymbolIcon::setSemibold(bool semibold)
{
    if (semibold != semibold_) {
        semibold_ = semibold;
        refresh();
    }
}

void SymbolIcon::setColor(const QColor& color)
{
    if (color != color_) {
        color_ = color;
        refresh();
    }
}

void SymbolIcon::paint(QPainter* painter)
{
    // The flag picks between two weights, which SymbolPainter turns into stroke widths.
    SymbolPainter::paint(*painter, name_, QRectF(0, 0, width(), height()), color_, pointSize_,
                         semibold_ ? QFont::DemiBold : QFont::Normal);
}

} // namespace mendra
