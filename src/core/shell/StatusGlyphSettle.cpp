/*
 * Decides whether the glyph settles, and blends its offset and opacity by one eased progress.
 */
#include "shell/StatusGlyphSettle.h"

#include "shell/Motion.h"

namespace mendra::StatusGlyphSettle {

std::optional<Animation> animation(bool reduceMotion, bool onScreen)
{
    if (reduceMotion || !onScreen)
        return std::nullopt;
    return Animation{};
}

Frame frameAt(const Animation& a, double seconds)
{
    // A zero or negative duration counts as finished, which also avoids dividing by zero.
    const double p = a.durationSeconds > 0 ? Motion::curve(seconds / a.durationSeconds) : 1.0;
    return {a.fromTranslationY + (a.toTranslationY - a.fromTranslationY) * p,
            a.fromOpacity + (a.toOpacity - a.fromOpacity) * p};
}

} // namespace mendra::StatusGlyphSettle
