#pragma once
#include <QtGlobal>

#include <array>

// The raw design tokens every window and panel is drawn with. Views build their palette, type and surfaces
// from these; logic without views (installer texts, notifications, the status menu) may use them directly.
namespace mendra {

// Colours as 0xRRGGBB; the top byte plays no part.
namespace BrandColor {
inline constexpr quint32 paper = 0xFBFAF7;
inline constexpr quint32 paperDeep = 0xECE9E1;
inline constexpr quint32 tint = 0xE5EEE6;
inline constexpr quint32 sheet = 0xFFFFFF;
inline constexpr quint32 line = 0xE3DFD6;
inline constexpr quint32 fieldLine = 0x8A857B;
inline constexpr quint32 ink = 0x1B1A17;
inline constexpr quint32 inkSoft = 0x4F5A55;
inline constexpr quint32 accent = 0x1A3F2C;
inline constexpr quint32 accentHover = 0x24543B;
inline constexpr quint32 onAccent = 0xFFFFFF;
inline constexpr quint32 typo = 0xB93815;
inline constexpr quint32 selection = 0xCFE3DA;
inline constexpr quint32 clay = 0xF4E6D4;
inline constexpr quint32 warmInk = 0x9A5424;
inline constexpr quint32 focus = 0x1A3F2C;
inline constexpr quint32 link = 0x3346B8;
inline constexpr quint32 fix = 0x1A3F2C;
inline constexpr quint32 scrim = 0x1B1A17;
} // namespace BrandColor

// A colour token as sRGB components in 0...1.
struct BrandRgb {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;
    bool operator==(const BrandRgb&) const = default;
};

constexpr BrandRgb brandRgb(quint32 token, double alpha)
{
    return {double((token >> 16) & 0xFF) / 255.0, double((token >> 8) & 0xFF) / 255.0, double(token & 0xFF) / 255.0,
            alpha};
}

namespace BrandAlpha {
// The scrim's opacity in the shadow of card surfaces.
inline constexpr double scrim = 0.08;
} // namespace BrandAlpha

// Spacing steps in points.
namespace BrandSpace {
inline constexpr double s1 = 4, s2 = 8, s3 = 12, s4 = 16, s5 = 24, s6 = 32, s7 = 48, s8 = 64, s9 = 96, s10 = 128;
} // namespace BrandSpace

// Corner radii in points.
namespace BrandRadius {
inline constexpr double sm = 8, md = 20, lg = 32;
} // namespace BrandRadius

// Type sizes in points, and letter spacing as a fraction of the font size.
namespace BrandTypeSize {
inline constexpr double label = 11;
inline constexpr double caption = 12;
inline constexpr double ui = 13;
inline constexpr double body = 14;
inline constexpr double lead = 16;
inline constexpr double title = 34;
inline constexpr double display = 44;
inline constexpr double number = 46;
inline constexpr double labelTracking = 0.08;
inline constexpr double displayTracking = -0.01;
} // namespace BrandTypeSize

} // namespace mendra
