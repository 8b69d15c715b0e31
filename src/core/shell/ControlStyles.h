#pragma once
#include "shell/BrandTokens.h"

#include <optional>

// The looks of the controls every window shares: the three button styles, the selectable chip, the small switch
// drawing and the card surface. Sizes in points, colours as brand tokens.
namespace mendra::ControlStyles {

enum class Weight { regular, medium, semibold };

// A button's label on its face.
struct Button {
    double fontSize = 0;
    Weight weight = Weight::medium;
    quint32 text = 0;
    double hPadding = 0;  // added on the leading and trailing sides
    double vPadding = 0;  // added above and below
    double minHeight = 0; // 0: as high as the label
    bool capsule = false; // a capsule face, which is also the hit area; else the label's rectangle is
    quint32 face = 0;     // face colours, when capsule
    quint32 pressedFace = 0;
    // A ring drawn by laying the face, inset by ringWidth, over a capsule of this colour and opacity.
    std::optional<quint32> ring;
    double ringOpacity = 1;
    double ringWidth = 0;
    double pressedOpacity = 1;
    double disabledOpacity = 1; // 1: no look of its own when disabled
    bool operator==(const Button&) const = default;
};

// The one main action of a screen.
Button primary();
// Secondary actions.
Button quiet();
// Link-like actions.
Button text();
// A small capsule chip that can be the selected one of a row.
Button chip(bool selected);

// A drawing of an on/off switch; no action of its own.
struct Switch {
    double width = 32;
    double height = 18;
    double knob = 14;
    double inset = 2; // from the knob to the track's edges
    quint32 onTrack = BrandColor::accent;
    quint32 offTrack = BrandColor::line;
    quint32 knobColour = BrandColor::paper;
    bool operator==(const Switch&) const = default;
};
Switch miniSwitch();

// A rounded card: its fill, a 1-point line inside its edge, and a soft shadow cast by the fill alone.
struct Surface {
    double radius = 0;
    quint32 fill = BrandColor::sheet;
    quint32 line = BrandColor::line;
    double lineWidth = 1;
    quint32 shadow = BrandColor::scrim;
    double shadowOpacity = BrandAlpha::scrim;
    double shadowBlur = 16;
    double shadowOffsetY = 10;
    bool operator==(const Surface&) const = default;
};
// The card surface of windows at `radius`, filled with `fill`.
Surface sheet(double radius, quint32 fill = BrandColor::sheet);

} // namespace mendra::ControlStyles
