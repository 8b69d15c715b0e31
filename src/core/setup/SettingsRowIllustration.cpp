/*
 * Words the picture of an accessibility switch and works out where its knob stands over time. The
 * texts come from the desktop's own switch when there is one, else from the setup's button. The
 * knob's position depends on the elapsed time alone, taken within a repeating round.
 */
#include "setup/SettingsRowIllustration.h"

#include "setup/SetupCopy.h"
#include "shell/Brand.h"
#include "shell/Motion.h"

#include <cmath>

namespace mendra::SettingsRowIllustration {

namespace {

constexpr double holdOn = 1.8;
constexpr double flickOff = 0.12;
constexpr double holdOff = 0.5;
constexpr Motion::Spring springOn{0.3, 0.85, 0};

double springSeconds()
{
    // The settle time depends on a constant spring, so it is worked out once.
    static const double seconds = Motion::springSettleTime(springOn);
    return seconds;
}

} // namespace

Texts texts(const std::optional<DesktopAccessibility::Place>& place)
{
    if (place)
        return {place->path, place->toggle,
                QStringLiteral("In %1, turn on %2").arg(place->path, place->toggle)};
    const QString button = SetupCopy::accessibilityButton();
    return {Brand::name + QStringLiteral(" \u203A ") + button, QStringLiteral("Accessibility for your desktop"),
            button + QStringLiteral(" switches accessibility on for your whole desktop")};
}

bool switchMoves(bool granted, bool animate, bool reduceMotion)
{
    return !granted && animate && !reduceMotion;
}

double roundSeconds()
{
    return holdOn + flickOff + holdOff + springSeconds();
}

double switchPosition(double seconds)
{
    if (!std::isfinite(seconds) || seconds < 0)
        return 1;
    const double t = std::fmod(seconds, roundSeconds());
    if (t < holdOn)
        return 1;
    // At 1.86 s the flick is half through, so easeOut gets 0.5.
    if (t < holdOn + flickOff)
        return 1 - Motion::easeOut((t - holdOn) / flickOff);
    // The spring starts at 2.42 s and counts its own time from 0.
    const double springFrom = holdOn + flickOff + holdOff;
    if (t < springFrom)
        return 0;
    return Motion::springValue(springOn, t - springFrom);
}

} // namespace mendra::SettingsRowIllustration
