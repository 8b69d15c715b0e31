/*
 * Turns brand colour tokens into QColor values. Each palette entry goes through brandColor() with
 * the default alpha of 1, and nothing is cached, so a call builds its colour afresh.
 */
#include "drawing/Palette.h"

#include "shell/BrandTokens.h"

namespace mendra {

QColor brandColor(quint32 token, qreal alpha)
{
    const BrandRgb rgb = brandRgb(token, alpha);
    // fromRgbF() takes fractions from 0 to 1, so brandRgb() must deliver its channels in that
    // range and not as bytes.
    return QColor::fromRgbF(float(rgb.red), float(rgb.green), float(rgb.blue), float(rgb.alpha));
}

QColor Palette::paper() { return brandColor(BrandColor::paper); }
QColor Palette::paperDeep() { return brandColor(BrandColor::paperDeep); }
QColor Palette::sheet() { return brandColor(BrandColor::sheet); }
QColor Palette::line() { return brandColor(BrandColor::line); }
QColor Palette::fieldLine() { return brandColor(BrandColor::fieldLine); }
QColor Palette::ink() { return brandColor(BrandColor::ink); }
QColor Palette::inkSoft() { return brandColor(BrandColor::inkSoft); }
QColor Palette::accent() { return brandColor(BrandColor::accent); }
// Uses the accentHover token; the other entries share their token's name.
QColor Palette::accentDown() { return brandColor(BrandColor::accentHover); }
QColor Palette::onAccent() { return brandColor(BrandColor::onAccent); }
QColor Palette::typo() { return brandColor(BrandColor::typo); }
QColor Palette::selection() { return brandColor(BrandColor::selection); }
QColor Palette::link() { return brandColor(BrandColor::link); }
QColor Palette::scrim() { return brandColor(BrandColor::scrim); }

} // namespace mendra
