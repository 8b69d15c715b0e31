/*
 * Spells shortcuts and triggers as key caps. A single table of modifiers gives the order of the
 * caps, their glyphs and their PC names, and the key's own cap is what the shortcut's text form
 * leaves once those glyphs are taken out. forTrigger builds on the same caps and adds the spoken
 * label, so the two namespaces agree on how a key is named.
 */
#include "shell/Keycaps.h"

#include <array>

namespace mendra::Keycaps {

namespace {

struct ModifierCap {
    int bit;
    char16_t glyph;
    const char* pcName;
};

// The fixed order of modifier caps.
constexpr std::array<ModifierCap, 4> modifierCaps{{
    {HotkeyCombo::control, u'\u2303', "Ctrl"},
    {HotkeyCombo::option, u'\u2325', "Alt"},
    {HotkeyCombo::shift, u'\u21E7', "Shift"},
    {HotkeyCombo::command, u'\u2318', "Super"},
}};

QString capOf(const ModifierCap& m, KeyboardKind keyboard)
{
    return keyboard == KeyboardKind::apple ? QString(QChar(m.glyph)) : QString::fromLatin1(m.pcName);
}

QStringList modifierCapsOf(const HotkeyCombo& shortcut, KeyboardKind keyboard)
{
    QStringList out;
    // Walking the table rather than the bits' values fixes the order: Shift with Control gives
    // Control first.
    for (const ModifierCap& m : modifierCaps)
        if (shortcut.carbonModifiers & m.bit)
            out << capOf(m, keyboard);
    return out;
}

// What remains of the text form without the modifier glyphs; the whole text form when nothing does.
QString keyCap(const HotkeyCombo& shortcut)
{
    const QString text = shortcut.symbols();
    QString key = text;
    // "⌃⌥G" becomes "G". The glyphs are removed for every keyboard kind, as the text form is read
    // before any PC names come in.
    for (const ModifierCap& m : modifierCaps)
        key.remove(QChar(m.glyph));
    return key.isEmpty() ? text : key;
}

} // namespace

Metrics metrics(Size size)
{
    switch (size) {
    case Size::small:
        return {12, 22, 20.24, 3, 5, 1.5, 4};
    case Size::medium:
        return {20, 40, 36.8, 6, 8, 3, 8};
    case Size::large:
        return {28, 56, 51.52, 6, 10, 3, 8};
    }
    // Reached only by a value outside the enum, which gets all-zero metrics.
    return {};
}

QStringList caps(const std::optional<HotkeyCombo>& shortcut, KeyboardKind keyboard)
{
    if (!shortcut)
        return {QStringLiteral("Not set")};
    return modifierCapsOf(*shortcut, keyboard) << keyCap(*shortcut);
}

QString shortcutText(const HotkeyCombo& shortcut, KeyboardKind keyboard)
{
    if (keyboard == KeyboardKind::apple)
        return shortcut.symbols();
    // Control, Option and G give the caps "Ctrl", "Alt", "G" and so the text "Ctrl+Alt+G".
    return caps(shortcut, keyboard).join(u'+');
}

} // namespace mendra::Keycaps

namespace mendra::TriggerCaps {

Caps forTrigger(TapTrigger tap, const std::optional<HotkeyCombo>& shortcut, const TriggerSpec& stored,
                const KeyboardLayout& layout, KeyboardKind keyboard)
{
    const auto twice = [keyboard](int bit) {
        // The key code is only a filler: modifier caps come before the key's, so front() is the
        // modifier and G is dropped. `bit` must be one from the table, or front() would be the key
        // itself.
        const QString cap = Keycaps::caps(HotkeyCombo{HotkeyCombo::gKeyCode, bit}, keyboard).front();
        return QStringList{cap, cap};
    };
    switch (tap) {
    case TapTrigger::section:
        return {{layout.sectionName}, TapTrigger(TapTrigger::section).label(layout, keyboard)};
    case TapTrigger::option:
    case TapTrigger::command: {
        // "Tap Option twice" on an Apple keyboard, "Tap Alt twice" on any other.
        QString label = tap.instruction(layout, keyboard).value_or(QString());
        // A missing instruction became the empty string above, which has no first letter to
        // change.
        if (!label.isEmpty())
            label[0] = label[0].toUpper();
        return {twice(tap == TapTrigger::option ? HotkeyCombo::option : HotkeyCombo::command), label};
    }
    case TapTrigger::off:
        // Without a shortcut the row is the single cap "Not set", while the label says "No
        // shortcut".
        return {Keycaps::caps(shortcut, keyboard),
                shortcut ? Keycaps::shortcutText(*shortcut, keyboard) : QStringLiteral("No shortcut")};
    case TapTrigger::key:
        return {{stored.keyName(keyboard, layout)}, stored.instruction(keyboard, layout)};
    }
    return {};
}

} // namespace mendra::TriggerCaps
