/*
 * Draws a week's figures as a card and puts it on the clipboard as a PNG. copy() chains render(),
 * png() and the clipboard; a failed step yields a null image or empty bytes, which the next one
 * passes on until copy() returns false. Sizes come from ShareCard and are in points, which
 * render() turns into pixels through the image's device pixel ratio. Drawing and height
 * calculation share the same font and height helpers, so they must change together.
 */
#include "home/WeekImage.h"

#include "drawing/BrandMark.h"
#include "drawing/Palette.h"

#include "capture/SystemClipboard.h"
#include "home/ShareCard.h"
#include "shell/Brand.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace mendra::WeekImage {

namespace {

namespace S = ShareCard;

// The pixel size counts in the painter's logical units, so the text grows with the image's scale
// like the shapes around it.
QFont font(const QString& family, int pixels, QFont::Weight weight = QFont::Normal, qreal tracking = 0)
{
    QFont f(family);
    f.setPixelSize(pixels);
    f.setWeight(weight);
    f.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    // The same glyphs on every machine: no hinting to the pixel grid.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QFont serif(int pixels, qreal tracking = 0) { return font(QStringLiteral("Instrument Serif"), pixels, QFont::Normal, tracking); }
QFont sans(int pixels, QFont::Weight weight = QFont::Normal, qreal tracking = 0)
{
    return font(QStringLiteral("Geist"), pixels, weight, tracking);
}

QFont nameFont() { return serif(int(S::nameSize)); }
QFont eyebrowFont() { return sans(int(S::eyebrowSize), QFont::Medium, S::eyebrowTracking); }
QFont numberFont() { return serif(int(S::numberSize), S::numberTracking); }
QFont labelFont() { return sans(int(S::labelSize)); }

double headerHeight()
{
    // The tallest of tile, name and eyebrow sets the row height, so none of them reaches outside
    // the header.
    return std::max({S::tileSize, QFontMetricsF(nameFont()).height(), QFontMetricsF(eyebrowFont()).height()});
}

double figureHeight()
{
    return QFontMetricsF(numberFont()).height() + S::labelSpacing + QFontMetricsF(labelFont()).height();
}

// Text with its top-left corner at `topLeft`.
void drawText(QPainter& p, const QFont& f, const QColor& colour, QPointF topLeft, const QString& text)
{
    p.setFont(f);
    p.setPen(colour);
    // QPainter places text by its baseline, so the ascent is added: a top of 10 with an ascent of
    // 30 draws at 40.
    p.drawText(QPointF(topLeft.x(), topLeft.y() + QFontMetricsF(f).ascent()), text);
}

// The card with its top-left corner at (0, 0).
void drawCard(QPainter& p, const WeekStats& week)
{
    const QRectF card(0, 0, S::width, cardHeight());
    QPainterPath shape;
    shape.addRoundedRect(card, S::cornerRadius, S::cornerRadius);
    p.fillPath(shape, Palette::paper());
    // A 1-point border inside the edge.
    QPainterPath border;
    // A stroke is centred on its path. Moved in by 0.5, the 1-point line covers 0 to 1 from the
    // edge; on the edge itself, half would fall outside the card. The radius shrinks by the same
    // 0.5 to keep the corners concentric.
    border.addRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), S::cornerRadius - 0.5, S::cornerRadius - 0.5);
    p.strokePath(border, QPen(Palette::line(), 1));

    // Header: the tile, the name, and "MY WEEK" at the trailing edge, centred on one line.
    const double header = headerHeight();
    const double left = S::padding;
    const double top = S::padding;
    // Half the spare height goes above the tile: in a header of 40, a tile of 30 starts 5 below
    // the top.
    const QRectF tile(left, top + (header - S::tileSize) / 2, S::tileSize, S::tileSize);
    QPainterPath tileShape;
    tileShape.addRoundedRect(tile, 0.24 * S::tileSize, 0.24 * S::tileSize);
    p.fillPath(tileShape, Palette::accent());
    const double glyph = 0.8 * S::tileSize;
    BrandMark::paintMark(p, QRectF(tile.center().x() - glyph / 2, tile.center().y() - glyph / 2, glyph, glyph),
                         Palette::paper());
    const QFontMetricsF nameMetrics(nameFont());
    drawText(p, nameFont(), Palette::ink(), {tile.right() + S::headerSpacing, top + (header - nameMetrics.height()) / 2},
             Brand::name);
    const QFontMetricsF eyebrowMetrics(eyebrowFont());
    const QString eyebrow = S::eyebrow();
    // Starts the text its own width before the right padding, so that it ends there whatever its
    // length.
    drawText(p, eyebrowFont(), Palette::inkSoft(),
             {S::width - S::padding - eyebrowMetrics.horizontalAdvance(eyebrow),
              top + (header - eyebrowMetrics.height()) / 2},
             eyebrow);

    // Figures: each number over its label, side by side; the numbers share one baseline.
    double x = left;
    const double figuresTop = top + header + S::rowSpacing;
    const QFontMetricsF numberMetrics(numberFont());
    const QFontMetricsF labelMetrics(labelFont());
    for (const S::Figure& figure : S::figures(week)) {
        drawText(p, numberFont(), Palette::ink(), {x, figuresTop}, figure.value);
        drawText(p, labelFont(), Palette::inkSoft(), {x, figuresTop + numberMetrics.height() + S::labelSpacing},
                 figure.label);
        // The wider of number and label decides the step: a number of 40 over a label of 90, with
        // spacing 20, moves the next figure 110 to the right.
        x += std::max(numberMetrics.horizontalAdvance(figure.value), labelMetrics.horizontalAdvance(figure.label))
            + S::figureSpacing;
    }
}

} // namespace

double cardHeight()
{
    // Adds up the same vertical steps drawCard() takes, from top padding to bottom padding. A row
    // added there must be added here too, or the card's shape and the image come out too short.
    return S::padding + headerHeight() + S::rowSpacing + figureHeight() + S::padding;
}

QImage render(const WeekStats& week)
{
    // Rounded up so that a partial last row of pixels is kept: a card of 200.3 with margins of 10
    // at scale 2 needs 440.6, which gives 441.
    const QSize pixels(S::pixelWidth(), int(std::ceil((cardHeight() + 2 * S::margin) * S::scale)));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    // QImage is null when its size is invalid or its memory can't be allocated; painting on it
    // would fail.
    if (image.isNull())
        return image;
    // Set before the painter is created, so that it works in points from the start.
    image.setDevicePixelRatio(S::scale);
    // A new QImage holds uninitialised pixels; the margin and the area outside the rounded corners
    // stay as filled here.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.translate(S::margin, S::margin);
    drawCard(p, week);
    return image;
}

QByteArray png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A failed save may leave part of a file in the buffer, so empty bytes are returned instead.
    if (image.isNull() || !image.save(&buffer, "PNG"))
        return {};
    return bytes;
}

bool copy(const WeekStats& week, SystemClipboard& clipboard)
{
    const QByteArray bytes = png(render(week));
    if (bytes.isEmpty())
        return false;
    return clipboard.copyImage(bytes);
}

} // namespace mendra::WeekImage
