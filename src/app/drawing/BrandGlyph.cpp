/*
 * Draws the brand mark as a QML item in one colour. Each paint takes the icon from the engine's
 * shared context, renders it into an image of device pixels, recolours that image through its
 * alpha and draws it centred in the item; the setters store a value and ask for a repaint.
 */
#include "drawing/BrandGlyph.h"

#include "drawing/BrandMark.h"
#include "views/ViewContext.h"

#include <QPainter>
#include <QQmlEngine>
#include <QQuickWindow>

#include <cmath>

namespace mendra {

BrandGlyph::BrandGlyph(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setImplicitSize(size_, size_);
    setAntialiasing(true);
}

void BrandGlyph::setSize(qreal size)
{
    if (size == size_)
        return;
    size_ = size;
    setImplicitSize(size, size);
    // Needed even when a layout gives the item a fixed size, as its geometry then doesn't change.
    update();
    emit sizeChanged();
}

void BrandGlyph::setColor(const QColor& color)
{
    if (color == color_)
        return;
    color_ = color;
    update();
    emit colorChanged();
}

void BrandGlyph::paint(QPainter* painter)
{
    ViewContext* context = ViewContext::of(qmlEngine(this));
    const QIcon icon = context ? context->brandMark() : BrandMark::systemSymbol();

    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // Rounded up to whole pixels and at least 1: size 15 at a ratio of 1.25 gives 18.75, so 19.
    const int side = std::max(1, int(std::ceil(size_ * dpr)));
    // Only the icon's shape counts: it is stretched to the square and filled with the colour.
    QImage shape(side, side, QImage::Format_ARGB32_Premultiplied);
    shape.fill(Qt::transparent);
    {
        QPainter p(&shape);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QList<QSize> sizes = icon.availableSizes();
        if (sizes.isEmpty()) {
            icon.paint(&p, shape.rect());
        } else {
            const QSize largest = *std::max_element(sizes.begin(), sizes.end(), [](QSize a, QSize b) {
                return a.width() < b.width();
            });
            p.drawPixmap(shape.rect(), icon.pixmap(largest));
        }
        // SourceIn keeps the alpha already drawn and replaces its colour, so a mark of any colour
        // comes out in color_.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(shape.rect(), color_);
    }
    const QRectF target((width() - size_) / 2, (height() - size_) / 2, size_, size_);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(target, shape);
}

} // namespace mendra
