#pragma once
#include "triggers/Trigger.h"

#include <QList>
#include <QString>

#include <cstddef>
#include <functional>

namespace mendra {

// A keyboard shortcut: a virtual key code and the modifier bits of the hot-key interface.
struct HotkeyCombo {
    int carbonKeyCode = 0;
    int carbonModifiers = 0;

    static constexpr int command = 0x100;
    static constexpr int shift = 0x200;
    static constexpr int option = 0x800;
    static constexpr int control = 0x1000;
    // Key code 5 is G.
    static constexpr int gKeyCode = 5;

    // Control-Option-G: the fix shortcut's default.
    static constexpr HotkeyCombo primary() { return {gKeyCode, control | option}; }
    // Control-Option-Command-G.
    static QList<HotkeyCombo> fallbacks() { return {{gKeyCode, control | option | command}}; }

    // The modifier glyphs in the order ⌃⌥⇧⌘, then "G" or "key " and the code.
    QString symbols() const;
    // The shortcut as the keyboard's own caps name it: "⌃⌥K" on an Apple keyboard, "Ctrl+Alt+K" on a PC one
    // (Super for Command).
    QString displayText(KeyboardKind kind) const;
    // The modifiers alone as displayText begins with them: "⌃⌥" or "Ctrl+Alt+"; empty without modifiers.
    QString modifierText(KeyboardKind kind) const;

    bool operator==(const HotkeyCombo&) const = default;
};

size_t qHash(const HotkeyCombo& combo, size_t seed = 0) noexcept;

} // namespace mendra

template <>
struct std::hash<mendra::HotkeyCombo> {
    size_t operator()(const mendra::HotkeyCombo& combo) const noexcept { return mendra::qHash(combo); }
};
