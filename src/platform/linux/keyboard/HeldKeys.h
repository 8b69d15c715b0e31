#pragma once
#include "keyboard/X11KeyCodes.h"

#include "triggers/Trigger.h"

#include <array>
#include <bitset>

namespace mendra {

// Which keys are down, followed from raw key events, and the modifier flags word that follows from them: the
// device-independent bit of each held modifier with the side bit of its key, and Caps Lock while it is locked.
// X's own modifier state cannot give this: it has no sides, right Alt may sit in Mod1 or Mod5, and Num Lock looks
// like a modifier.
class HeldKeys {
public:
    // The flag that Caps Lock sets while locked.
    static constexpr EventFlags capsLockBit = 0x10000;

    // False when the key was down already: nothing changed.
    bool press(XKeyCode key);
    // False when the key was not down.
    bool release(XKeyCode key);
    bool isDown(XKeyCode key) const { return down_.test(key.value); }

    // Starts over from the keyboard as the server reports it: one bit per keycode, lowest first.
    void reset(const std::array<quint8, 32>& keymap, bool capsLocked);
    void setCapsLocked(bool locked) { capsLocked_ = locked; }
    bool capsLocked() const { return capsLocked_; }

    EventFlags flags() const;

private:
    std::bitset<256> down_;
    bool capsLocked_ = false;
};

} // namespace mendra
