/*
 * Checks how keys and controls are described for display: the measures of a keycap, the caps and
 * text of a shortcut, the caps and read-out label of a trigger, and the constants of the button,
 * chip, switch and sheet styles. The tests call functions that get their whole input as arguments
 * and compare the returned values, so no state passes from one test to the next and their order is
 * free. Tables of rows carry the combinations of keyboard, layout and stored setting.
 */
#include "shell/ControlStyles.h"
#include "shell/KeepHUDLayout.h"
#include "shell/Keycaps.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace mendra;
using Keycaps::Size;

// Whole Metrics values are compared, so a change to one field of one size fails here. The second
// and third fields are minWidth and minHeight, tied by the factor 0.92: for small, 0.92 * 22 =
// 20.24.
TEST(Keycaps, MetricsPerSize)
{
    EXPECT_EQ(Keycaps::metrics(Size::small), (Keycaps::Metrics{12, 22, 20.24, 3, 5, 1.5, 4}));
    EXPECT_EQ(Keycaps::metrics(Size::medium), (Keycaps::Metrics{20, 40, 36.8, 6, 8, 3, 8}));
    EXPECT_EQ(Keycaps::metrics(Size::large), (Keycaps::Metrics{28, 56, 51.52, 6, 10, 3, 8}));
    // The ratio is checked apart from the table, so a new width without its matching height is
    // caught. EXPECT_DOUBLE_EQ tolerates the last few bits in which the product and a written-out
    // decimal such as 51.52 can differ.
    for (Size s : {Size::small, Size::medium, Size::large})
        EXPECT_DOUBLE_EQ(Keycaps::metrics(s).minHeight, 0.92 * Keycaps::metrics(s).minWidth);
}

TEST(Keycaps, ShortcutCapsInTheFixedModifierOrder)
{
    // The modifiers are bits joined with |, so the order written here is lost; the caps must come
    // out as control, shift, command all the same.
    const HotkeyCombo commandShiftControlG{HotkeyCombo::gKeyCode,
                                           HotkeyCombo::command | HotkeyCombo::shift | HotkeyCombo::control};
    struct Row {
        const char* name;
        std::optional<HotkeyCombo> shortcut;
        KeyboardKind keyboard;
        QStringList caps;
        QString text;
    };
    // On an Apple keyboard the glyphs are joined with nothing between them, on the other kind the
    // names are joined with "+", command reads Super and option reads Alt. A key code without a
    // name falls back to its number: 40 gives "key 40".
    const Row rows[] = {
        {"none", std::nullopt, KeyboardKind::apple, {"Not set"}, {}},
        {"none on a PC board", std::nullopt, KeyboardKind::other, {"Not set"}, {}},
        {"recorded in any order", commandShiftControlG, KeyboardKind::apple,
         {"\u2303", "\u21E7", "\u2318", "G"}, "\u2303\u21E7\u2318G"},
        {"PC names", commandShiftControlG, KeyboardKind::other, {"Ctrl", "Shift", "Super", "G"}, "Ctrl+Shift+Super+G"},
        {"the default", HotkeyCombo::primary(), KeyboardKind::other, {"Ctrl", "Alt", "G"}, "Ctrl+Alt+G"},
        {"another key", HotkeyCombo{40, HotkeyCombo::option}, KeyboardKind::apple, {"\u2325", "key 40"},
         "\u2325key 40"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(Keycaps::caps(r.shortcut, r.keyboard), r.caps);
        // The text is asked for a combo that exists, so the rows without a shortcut leave it empty
        // and check the "Not set" cap alone.
        if (r.shortcut)
            EXPECT_EQ(Keycaps::shortcutText(*r.shortcut, r.keyboard), r.text);
    }
}

TEST(TriggerCaps, EachChoiceAsCapsAndWhatIsReadOut)
{
    // Also fills the stored field of rows whose tap is not key. Their expected caps show nothing
    // of it, which proves that the stored key stays out of those choices.
    const TriggerSpec rightAlt = TriggerSpec::rightOption();
    const TriggerSpec f13{105, TriggerMode::doubleTap};
    struct Row {
        const char* name;
        TapTrigger tap;
        std::optional<HotkeyCombo> shortcut;
        TriggerSpec stored;
        KeyboardLayout layout;
        KeyboardKind keyboard;
        // The option and command choices repeat their cap for the second tap. A stored key with
        // doubleTap shows one cap and says "double-tap" in the label instead.
        QStringList caps;
        QString label;
    };
    const KeyboardLayout german(KeyboardFamily::iso, QStringLiteral("^"));
    const Row rows[] = {
        {"section on ISO with a German layout", TapTrigger::section, {}, rightAlt, german, KeyboardKind::other,
         {"^"}, "^ key"},
        {"the section key stored, German layout", TapTrigger::key, {}, TriggerSpec::section(), german,
         KeyboardKind::other, {"^"}, "press ^"},
        {"section on ISO", TapTrigger::section, {}, rightAlt, KeyboardFamily::iso, KeyboardKind::other, {"\u00A7"},
         "\u00A7 key"},
        {"section on ANSI", TapTrigger::section, {}, rightAlt, KeyboardFamily::ansi, KeyboardKind::other, {"`"},
         "` key"},
        {"section on JIS", TapTrigger::section, {}, rightAlt, KeyboardFamily::jis, KeyboardKind::apple, {"`"},
         "` key"},
        {"option, Apple", TapTrigger::option, {}, rightAlt, KeyboardFamily::ansi, KeyboardKind::apple,
         {"\u2325", "\u2325"}, "Tap Option twice"},
        {"option, PC", TapTrigger::option, {}, rightAlt, KeyboardFamily::ansi, KeyboardKind::other, {"Alt", "Alt"},
         "Tap Alt twice"},
        {"command", TapTrigger::command, {}, rightAlt, KeyboardFamily::ansi, KeyboardKind::apple,
         {"\u2318", "\u2318"}, "Tap Command twice"},
        {"off without a shortcut", TapTrigger::off, {}, rightAlt, KeyboardFamily::ansi, KeyboardKind::other,
         {"Not set"}, "No shortcut"},
        {"off with the shortcut", TapTrigger::off, HotkeyCombo::primary(), rightAlt, KeyboardFamily::ansi,
         KeyboardKind::other, {"Ctrl", "Alt", "G"}, "Ctrl+Alt+G"},
        {"the stored key", TapTrigger::key, {}, rightAlt, KeyboardFamily::ansi, KeyboardKind::other, {"right Alt"},
         "tap right Alt"},
        {"the stored key, Apple", TapTrigger::key, {}, rightAlt, KeyboardFamily::iso, KeyboardKind::apple,
         {"right \u2325"}, "tap right Option (\u2325)"},
        {"another key", TapTrigger::key, {}, f13, KeyboardFamily::ansi, KeyboardKind::other, {"PrintScr"},
         "double-tap PrintScr"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(TriggerCaps::forTrigger(r.tap, r.shortcut, r.stored, r.layout, r.keyboard),
                  (TriggerCaps::Caps{r.caps, r.label}));
    }
}

TEST(ControlStyles, ButtonsChipsSwitchAndSheet)
{
    using ControlStyles::Weight;
    const auto primary = ControlStyles::primary();
    EXPECT_EQ(primary.fontSize, 13);
    EXPECT_EQ(primary.weight, Weight::medium);
    EXPECT_EQ(primary.text, BrandColor::onAccent);
    EXPECT_EQ(primary.hPadding, 20);
    EXPECT_EQ(primary.vPadding, 0);
    EXPECT_EQ(primary.minHeight, 36);
    EXPECT_EQ(primary.face, BrandColor::accent);
    EXPECT_EQ(primary.pressedFace, BrandColor::accentHover);
    EXPECT_EQ(primary.disabledOpacity, 0.5);
    EXPECT_EQ(primary.pressedOpacity, 1);

    const auto quiet = ControlStyles::quiet();
    EXPECT_EQ(quiet.hPadding, 16);
    EXPECT_EQ(quiet.minHeight, 32);
    EXPECT_EQ(quiet.text, BrandColor::ink);
    EXPECT_EQ(quiet.face, BrandColor::sheet);
    EXPECT_EQ(quiet.pressedFace, BrandColor::paperDeep);
    EXPECT_EQ(quiet.ring, BrandColor::fieldLine);
    EXPECT_EQ(quiet.ringOpacity, 0.6);
    EXPECT_EQ(quiet.ringWidth, 1);
    EXPECT_EQ(quiet.disabledOpacity, 1);

    const auto text = ControlStyles::text();
    EXPECT_FALSE(text.capsule) << "the label's rectangle is the hit area";
    EXPECT_EQ(text.text, BrandColor::inkSoft);
    EXPECT_EQ(text.pressedOpacity, 0.6);
    // With none of the three negative, a sum of 0 means that each is 0, so the text style adds no
    // room around its label.
    EXPECT_EQ(text.hPadding + text.vPadding + text.minHeight, 0);

    for (bool selected : {true, false}) {
        // Selection changes the text and ring colours and leaves font, weight and padding alone,
        // so a chip keeps its size when it is toggled and its neighbours need not move.
        const auto chip = ControlStyles::chip(selected);
        EXPECT_EQ(chip.fontSize, 11);
        EXPECT_EQ(chip.weight, Weight::semibold);
        EXPECT_EQ(chip.hPadding, 9);
        EXPECT_EQ(chip.vPadding, 3);
        EXPECT_EQ(chip.text, selected ? BrandColor::ink : BrandColor::inkSoft);
        EXPECT_EQ(chip.ring, selected ? BrandColor::ink : BrandColor::line);
        EXPECT_EQ(chip.face, BrandColor::sheet);
        EXPECT_EQ(chip.pressedOpacity, 0.7);
    }

    // The keep button is tighter than quiet, with a horizontal padding of 8 against 16, and rests
    // on the colour that quiet takes when pressed.
    const auto keep = KeepHUDLayout::keepButton();
    EXPECT_EQ(keep.fontSize, 12);
    EXPECT_EQ(keep.hPadding, 8);
    EXPECT_EQ(keep.vPadding, 4);
    EXPECT_EQ(keep.face, BrandColor::paperDeep);
    EXPECT_EQ(keep.text, BrandColor::ink);

    EXPECT_EQ(ControlStyles::miniSwitch(), (ControlStyles::Switch{32, 18, 14, 2, BrandColor::accent, BrandColor::line,
                                                                  BrandColor::paper}));
    // Radius and fill are the caller's and must come back unchanged; the line and the shadow come
    // from the style itself.
    const auto sheet = ControlStyles::sheet(0, BrandColor::paper);
    EXPECT_EQ(sheet.radius, 0);
    EXPECT_EQ(sheet.fill, BrandColor::paper);
    EXPECT_EQ(sheet.line, BrandColor::line);
    EXPECT_EQ(sheet.shadowOpacity, 0.08);
    EXPECT_EQ(sheet.shadowBlur, 16);
    EXPECT_EQ(sheet.shadowOffsetY, 10);
}
