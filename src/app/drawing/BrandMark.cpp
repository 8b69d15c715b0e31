/*
 * Supplies the brand mark in two ways: as an icon, and as vector strokes painted into a given box.
 * The icon comes from two image files when both can be read, else from an engine that paints a
 * named symbol at the size asked for. paintTile() puts the vector mark on a rounded square; the
 * icon functions don't use it.
 */
#include "drawing/BrandMark.h"

#include "drawing/Palette.h"
#include "drawing/SymbolPainter.h"

#include <QFileInfo>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace mendra::BrandMark {

namespace {

// Paints a named symbol at whatever size the icon is asked for.
class SymbolIconEngine final : public QIconEngine {
public:
    explicit SymbolIconEngine(QString name) : name_(std::move(name)) {}
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override
    {
        // Dividing by 1.05 undoes the factor in SymbolPainter::side(), so the symbol takes 0.8 of
        // the height: 21 pixels give 16 points and a side of 16.8. Black will do because the icon
        // is used as a mask.
        SymbolPainter::paint(*painter, name_, rect, Qt::black, rect.height() / 1.05 * 0.8, QFont::Medium);
    }
    // QIconEngine's own pixmap() paints over a pixmap it never clears: whatever the memory held would show
    // around the symbol, and two pixmaps of one size would differ.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }
    QIconEngine* clone() const override { return new SymbolIconEngine(name_); }
    QString key() const override { return QStringLiteral("mendra.symbol"); }

private:
    QString name_;
};

std::optional<QString> iconFile(const QString& bundle, const QString& name)
{
    const QFileInfo info(bundle + QStringLiteral("/Icons/") + name + QStringLiteral(".png"));
    if (!info.isFile())
        return std::nullopt;
    return info.absoluteFilePath();
}

} // namespace

std::optional<QIcon> templateImage(const std::optional<QString>& bundle)
{
    if (!bundle)
        return std::nullopt;
    const auto oneX = iconFile(*bundle, QStringLiteral("MenuBarTemplate"));
    const auto twoX = iconFile(*bundle, QStringLiteral("MenuBarTemplate@2x"));
    // One file alone isn't enough: the fallback replaces both sizes together.
    if (!oneX || !twoX)
        return std::nullopt;
    const QImage small(*oneX);
    const QImage large(*twoX);
    // A file can exist and still not decode, so the images are checked before they are scaled.
    if (small.isNull() || large.isNull())
        return std::nullopt;
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(small.scaled(18, 18, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    icon.addPixmap(QPixmap::fromImage(large.scaled(36, 36, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    icon.setIsMask(true);
    return icon;
}

QIcon menuBarImage(const std::optional<QString>& bundle, const Logger& brandLogger)
{
    if (auto icon = templateImage(bundle))
        return *icon;
    brandLogger.error(QStringLiteral("menu bar mark missing from the resource bundle, using the system symbol"));
    return systemSymbol();
}

QIcon systemSymbol()
{
    QIcon icon(new SymbolIconEngine(QStringLiteral("text.badge.checkmark")));
    icon.setIsMask(true);
    return icon;
}

void paintMark(QPainter& painter, const QRectF& box, const QColor& color)
{
    // A line of text struck through by a check: the fix landing on the user's words.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.topLeft());
    painter.scale(box.width(), box.height());
    // The width is in box units and scales with the box, so 0.15 is 12 in a box of 80. Half of it,
    // 0.075, lies outside the points: the check's right end at 0.88 reaches 0.955, still within
    // the box.
    QPen pen(color, 0.15, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(QPointF(0.12, 0.22), QPointF(0.5, 0.22));
    QPainterPath check;
    check.moveTo(0.14, 0.56);
    check.lineTo(0.4, 0.8);
    check.lineTo(0.88, 0.22);
    painter.drawPath(check);
    painter.restore();
}

void paintTile(QPainter& painter, const QRectF& box)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Palette::accent());
    const qreal side = std::min(box.width(), box.height());
    painter.drawRoundedRect(box, 0.24 * side, 0.24 * side);
    painter.restore();
    // Measured on the shorter side, so the mark stays square in an oblong box: a side of 100 gives
    // a glyph of 80, 10 from each edge, and corners of radius 24.
    const qreal glyph = 0.8 * side;
    paintMark(painter, QRectF(box.center() - QPointF(glyph / 2, glyph / 2), QSizeF(glyph, glyph)), Palette::paper());
}

} // namespace mendra::BrandMark
