#pragma once
#include <QString>

#include <optional>

// The settle of the status-item glyph after each fix: it starts 3 points off its place and fades in from 35 %.
namespace mendra::StatusGlyphSettle {

struct Animation {
    double fromTranslationY = 3;
    double toTranslationY = 0;
    double fromOpacity = 0.35;
    double toOpacity = 1;
    double durationSeconds = 0.42;
    // A second fix during the animation replaces the one under this key rather than stacking.
    QString key = QStringLiteral("corvane.settle");
    bool operator==(const Animation&) const = default;
};

// Nothing under reduced motion or while the glyph is not on screen.
std::optional<Animation> animation(bool reduceMotion, bool onScreen);

struct Frame {
    double translationY = 0;
    double opacity = 1;
    bool operator==(const Frame&) const = default;
};

// The glyph `seconds` into the animation, eased with Motion::curve; the end state once it is over.
Frame frameAt(const Animation& animation, double seconds);

} // namespace mendra::StatusGlyphSettle
