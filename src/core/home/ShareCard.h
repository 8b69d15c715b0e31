#pragma once
#include "words/FixStats.h"

#include <QString>

#include <array>

namespace mendra {

// The week image: a card of fixed width with the product's name, "MY WEEK" and the week's three counters at
// their final values. It names no week, date or user.
namespace ShareCard {

// Points. The image is the card with a transparent margin, drawn at two pixels per point.
inline constexpr double width = 380;
inline constexpr double padding = 24;
inline constexpr double rowSpacing = 24;
inline constexpr double cornerRadius = 20;
inline constexpr double margin = 8;
inline constexpr double scale = 2;
inline constexpr double tileSize = 20;
inline constexpr double headerSpacing = 8;
inline constexpr double figureSpacing = 24;
inline constexpr double numberSize = 46;
inline constexpr double numberTracking = -0.5;
inline constexpr double labelSize = 12;
inline constexpr double labelSpacing = 2;
inline constexpr double nameSize = 19;
inline constexpr double eyebrowSize = 11;
inline constexpr double eyebrowTracking = 0.88;

QString eyebrow();

struct Figure {
    QString value;
    QString label;
    bool operator==(const Figure&) const = default;
};
// Fixes, words checked and corrections, in that order.
std::array<Figure, 3> figures(const WeekStats& week);

// The image's width in pixels: (380 + 2 × 8) × 2 = 792.
constexpr int pixelWidth() { return int((width + 2 * margin) * scale); }

} // namespace ShareCard
} // namespace mendra
