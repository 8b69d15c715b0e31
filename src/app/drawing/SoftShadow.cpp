/*
 * Renders a rounded rectangle into an alpha image, blurs it on the CPU, tints it and draws the
 * result over the item. The setters lead to refresh(), which resizes the item and drops the cached
 * image; the next paint() has render() build it again. The cache is also rebuilt when the
 * requested scale differs.
 */
#include "drawing/SoftShadow.h"

#include <QPainter>
#include <QQuickWindow>

#include <cmath>
#include <vector>

namespace mendra {

namespace {

// Weights of a Gaussian cut off at three sigma on each side: sigma 2 gives a reach of 6 and 13
// weights.
std::vector<float> gaussianKernel(double sigma)
{
    const int reach = std::max(1, int(std::ceil(sigma * 3)));
    std::vector<float> kernel(2 * reach + 1);
    double sum = 0;
    for (int i = -reach; i <= reach; ++i) {
        const double w = std::exp(-(i * i) / (2 * sigma * sigma));
        kernel[i + reach] = float(w);
        sum += w;
    }
    // Scaling the weights to a sum of 1 keeps the inside of a large shape at full strength.
    for (float& w : kernel)
        w = float(w / sum);
    return kernel;
}

// Blurs an 8-bit alpha image in place: one pass along rows, one along columns.
void blurAlpha(QImage& alpha, double sigma)
{
    // Without a blur the shape stays sharp; a sigma of 0 would also divide by zero in the kernel.
    if (sigma <= 0)
        return;
    const std::vector<float> kernel = gaussianKernel(sigma);
    const int reach = int(kernel.size() / 2);
    const int w = alpha.width();
    const int h = alpha.height();
    // Both passes work on floats, so rounding to bytes happens once, at the very end.
    std::vector<float> buffer(size_t(w) * h);
    std::vector<float> out(size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        const uchar* row = alpha.constScanLine(y);
        for (int x = 0; x < w; ++x)
            buffer[size_t(y) * w + x] = row[x];
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float acc = 0;
            for (int k = -reach; k <= reach; ++k) {
                const int xx = x + k;
                // Pixels beyond the image count as clear, and the weights are not rescaled for
                // them.
                if (xx >= 0 && xx < w)
                    acc += buffer[size_t(y) * w + xx] * kernel[k + reach];
            }
            out[size_t(y) * w + x] = acc;
        }
    for (int y = 0; y < h; ++y) {
        uchar* row = alpha.scanLine(y);
        for (int x = 0; x < w; ++x) {
            float acc = 0;
            for (int k = -reach; k <= reach; ++k) {
                const int yy = y + k;
                if (yy >= 0 && yy < h)
                    acc += out[size_t(yy) * w + x] * kernel[k + reach];
            }
            row[x] = uchar(std::clamp(std::lround(acc), 0L, 255L));
        }
    }
}

} // namespace

SoftShadow::SoftShadow(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    refresh();
}

void SoftShadow::set(qreal& field, qreal value)
{
    if (field == value)
        return;
    field = value;
    refresh();
}

void SoftShadow::setColor(const QColor& color)
{
    if (color == color_)
        return;
    color_ = color;
    refresh();
}

qreal SoftShadow::margin() const
{
    // Three sigma is 1.5 times the blur, as sigma is half of it. Blur 10 with offsets 0 and 4
    // gives 15 + 4 = 19, the same on all sides so that the shape's place stays at the item's
    // centre.
    return std::ceil(blur_ * 1.5 + std::max(std::abs(offsetX_), std::abs(offsetY_)));
}

void SoftShadow::refresh()
{
    const qreal m = margin();
    setImplicitSize(shapeWidth_ + 2 * m, shapeHeight_ + 2 * m);
    // The cache is keyed by scale alone, so any other change has to empty it here.
    cache_ = QImage();
    update();
    emit changed();
}

QImage SoftShadow::render(qreal scale) const
{
    if (!cache_.isNull() && cacheScale_ == scale)
        return cache_;
    const qreal m = margin();
    // At least one pixel each way, since a QImage of zero size is null and cannot be painted on.
    const int w = std::max(1, int(std::ceil((shapeWidth_ + 2 * m) * scale)));
    const int h = std::max(1, int(std::ceil((shapeHeight_ + 2 * m) * scale)));

    QImage alpha(w, h, QImage::Format_Alpha8);
    alpha.fill(0);
    {
        QPainter p(&alpha);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawRoundedRect(QRectF(m + offsetX_, m + offsetY_, shapeWidth_, shapeHeight_), cornerRadius_, cornerRadius_);
    }
    // The image is in device pixels, so sigma is scaled too: blur 10 at scale 2 gives 10 pixels.
    blurAlpha(alpha, blur_ / 2 * scale);

    QImage shadow(w, h, QImage::Format_ARGB32_Premultiplied);
    const double colourAlpha = color_.alphaF();
    for (int y = 0; y < h; ++y) {
        const uchar* a = alpha.constScanLine(y);
        auto* px = reinterpret_cast<QRgb*>(shadow.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int alphaValue = int(std::lround(a[x] * colourAlpha));
            // The image format stores colour already multiplied by alpha, so the plain colour must
            // be converted.
            px[x] = qPremultiply(qRgba(color_.red(), color_.green(), color_.blue(), alphaValue));
        }
    }
    cache_ = shadow;
    cacheScale_ = scale;
    return shadow;
}

void SoftShadow::paint(QPainter* painter)
{
    // An item without a window has no pixel ratio to ask for and renders at 1.
    const qreal scale = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    painter->drawImage(QRectF(0, 0, width(), height()), render(scale));
}

} // namespace mendra
