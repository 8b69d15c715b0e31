#pragma once
#include "setup/DesktopAccessibility.h"

#include <QString>

#include <optional>

// The permission step's picture of the switch that turns accessibility on: the desktop's own, under its path in
// the desktop's settings, where the desktop has one; else the setup's own button, which switches it on for the
// whole desktop. Its switch shows the gesture: on, flicked off, sprung on again.
namespace mendra::SettingsRowIllustration {

inline constexpr double width = 300;

struct Texts {
    QString path;  // above the row
    QString title; // the row's switch
    QString label; // the whole picture, as a screen reader reads it
    bool operator==(const Texts&) const = default;
};

Texts texts(const std::optional<DesktopAccessibility::Place>& place);

// Whether the switch moves: not once access is granted, not when the picture may not animate, not under reduced
// motion. A still switch stands on.
bool switchMoves(bool granted, bool animate, bool reduceMotion);

// One round of the switch: it stands on, after 1.8 s flicks off with an ease-out of 0.12 s, and 0.5 s after
// that springs on again (response 0.3 s, damping 0.85); the next round starts once the spring has settled.
double roundSeconds();
// The switch `seconds` after it was shown: 0 off, 1 on; the spring passes 1 a little before it settles.
double switchPosition(double seconds);

} // namespace mendra::SettingsRowIllustration
