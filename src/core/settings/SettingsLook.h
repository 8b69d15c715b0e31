#pragma once

// The Settings window's sizes, in points: the form and its sections, the fix-level slider and the dictionary
// editor. Colours are the brand palette's; the face is Geist.
namespace mendra::SettingsLook {

struct Form {
    double width = 420;        // the whole form, margins included
    double margin = 20;        // around the sections
    double sectionSpacing = 18; // from one section's footer to the next section
    double cardRadius = 10;
    double rowPadding = 12;    // inside a card, on both sides
    double rowHeight = 38;     // at least
    double rowSpacing = 12;    // between a row's label and its control
    double headerSpacing = 6;  // from a header to its card
    double footerSpacing = 6;  // from a card to its footer
    double labelSize = 13;
    double footerSize = 12;
    double noteSize = 11;      // the caption font of refusal notes and counts
    double pickerWidth = 200;  // the pickers' and the shortcut field's button
    double controlHeight = 26;
};

struct Slider {
    double spacing = 12;       // between its five rows
    double titleSize = 12;
    double summarySize = 12;
    double exampleSize = 13;
    double examplePadding = 12;
    double exampleRadius = 8;
    double exampleSpacing = 8; // between the before and the after sentence
    double wordSpacing = 4;
    double lineSpacing = 3;
    double trackHeight = 4;
    double knob = 18;
};

struct Editor {
    double spacing = 8;
    double listHeight = 120;
    double rowHeight = 24;
    double fieldHeight = 26;
};

constexpr Form form() { return {}; }
constexpr Slider slider() { return {}; }
constexpr Editor editor() { return {}; }

} // namespace mendra::SettingsLook
