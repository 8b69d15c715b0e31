#include "tray/TrayGlyph.h"

#include <QPainter>
#include <QPixmap>

namespace mendra::TrayGlyph {

namespace {

const QColor glyphColor(0xF4, 0xF4, 0xF4);
const QColor rimColor(0x1C, 0x1C, 0x1C, 230);
// The mark's own size, in which the settle's offset is given.
constexpr double markPoints = 18;

// The mask's alpha in one colour.
QImage tinted(const QImage& mask, const QColor& color)
{
    QImage out(mask.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.drawImage(0, 0, mask);
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(out.rect(), color);
    return out;
}

} // namespace

QImage image(const QIcon& mask, int size, const StatusGlyphSettle::Frame& frame)
{
    // The glyph keeps a pixel free on every side for its rim.
    const int inner = size - 2;
    const QImage glyphMask = mask.pixmap(inner, inner).toImage().scaled(inner, inner, Qt::IgnoreAspectRatio,
                                                                          Qt::SmoothTransformation);
    const QImage glyph = tinted(glyphMask, glyphColor);
    // The rim: the mask grown by a pixel all round.
    QImage grown(size, size, QImage::Format_ARGB32_Premultiplied);
    grown.fill(Qt::transparent);
    {
        QPainter g(&grown);
        for (int dx = 0; dx <= 2; ++dx)
            for (int dy = 0; dy <= 2; ++dy)
                g.drawImage(dx, dy, glyphMask);
    }
    const QImage rim = tinted(grown, rimColor);

    QImage out(size, size, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setOpacity(frame.opacity);
    p.translate(0, frame.translationY * size / markPoints);
    p.drawImage(0, 0, rim);
    p.drawImage(1, 1, glyph);
    return out;
}

QIcon icon(const QIcon& mask, const StatusGlyphSettle::Frame& frame)
{
    QIcon icon;
    for (const int size : sizes)
        icon.addPixmap(QPixmap::fromImage(image(mask, size, frame)));
    return icon;
}

} // namespace mendra::TrayGlyph
