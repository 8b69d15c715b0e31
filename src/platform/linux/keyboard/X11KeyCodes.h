#pragma once
#include "triggers/Trigger.h"

#include <QList>
#include <QtGlobal>

#include <optional>

namespace mendra {

// A key as the X server numbers it: its physical position (the evdev code plus 8). Never a virtual key code.
struct XKeyCode {
    quint8 value = 0;
    constexpr explicit XKeyCode(quint8 v) : value(v) {}
    bool operator==(const XKeyCode&) const = default;
};

// A key as the triggers and the stored preferences number it. Never an X keycode: the two ranges overlap with
// different meanings (virtual 50 is the grave key, X 50 is left Shift).
struct VirtualKeyCode {
    quint16 value = 0;
    constexpr explicit VirtualKeyCode(quint16 v) : value(v) {}
    bool operator==(const VirtualKeyCode&) const = default;
};

// Translation between X keycodes and virtual key codes by the key's position on the keyboard, never by the symbol
// the layout puts on it, plus the modifier masks of core X events.
namespace X11KeyCodes {

// The key below Escape, and the extra key beside left Shift on ISO boards. Which of them is the section key
// depends on the layout family, as on the boards whose codes the triggers use.
inline constexpr XKeyCode tilde{49};
inline constexpr XKeyCode lessGreater{94};

// The virtual key code of the key at this position; none for keys without one (fn never reaches X).
std::optional<VirtualKeyCode> virtualKeyCode(XKeyCode key, KeyboardFamily family);
// Every position that sends this virtual key code: Print Screen and F13 share one code, for example.
QList<XKeyCode> xKeyCodes(VirtualKeyCode code, KeyboardFamily family);

// Core X modifier masks: Shift, Lock (Caps Lock), Control, Mod1 (Alt), Mod2 (usually Num Lock), Mod4 (Super),
// Mod5 (AltGr on many layouts).
inline constexpr unsigned int shiftMask = 1U << 0;
inline constexpr unsigned int lockMask = 1U << 1;
inline constexpr unsigned int controlMask = 1U << 2;
inline constexpr unsigned int mod1Mask = 1U << 3;
inline constexpr unsigned int mod2Mask = 1U << 4;
inline constexpr unsigned int mod4Mask = 1U << 6;
inline constexpr unsigned int mod5Mask = 1U << 7;

// The modifiers of a shortcut as core X modifiers: Control, Alt for Option, Shift, Super for Command.
unsigned int x11Modifiers(int carbonModifiers);
// The device-independent modifier bits of a core event's state. Lock and Num Lock are no modifiers here.
EventFlags eventFlags(unsigned int state);

} // namespace X11KeyCodes
} // namespace mendra
