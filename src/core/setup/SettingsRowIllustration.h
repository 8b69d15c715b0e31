#pragma once
#include <QString>

// The permission step's picture of the desktop's accessibility settings: the section path and the row whose
// switch turns assistive technologies on. Its switch shows the gesture: on, flicked off, sprung on again.
namespace mendra::SettingsRowIllustration {

inline constexpr double width = 300;

QString path();
QString rowTitle();
QString accessibilityLabel();

// Whether the switch moves: not once access is granted, not when the picture may not animate, not under reduced
// motion. A still switch stands on.
bool switchMoves(bool granted, bool animate, bool reduceMotion);

// One round of the switch: it stands on, after 1.8 s flicks off with an ease-out of 0.12 s, and 0.5 s after
// that springs on again (response 0.3 s, damping 0.85); the next round starts once the spring has settled.
double roundSeconds();
// The switch `seconds` after it was shown: 0 off, 1 on; the spring passes 1 a little before it settles.
double switchPosition(double seconds);

} // namespace mendra::SettingsRowIllustration
