/*
 * Keeps one bit per X keycode, changed by press() and release() or replaced whole by reset(), and
 * works out the modifier flags from those bits whenever flags() is called.
 */
#include "keyboard/HeldKeys.h"

namespace mendra {

bool HeldKeys::press(XKeyCode key)
{
    if (down_.test(key.value))
        return false;
    down_.set(key.value);
    return true;
}

bool HeldKeys::release(XKeyCode key)
{
    if (!down_.test(key.value))
        return false;
    down_.reset(key.value);
    return true;
}

void HeldKeys::reset(const std::array<quint8, 32>& keymap, bool capsLocked)
{
    down_.reset();
    // Keycode 50 is bit 2 of byte 6: 50 / 8 = 6, 50 % 8 = 2.
    for (size_t i = 0; i < 256; ++i)
        if (keymap[i / 8] & (1U << (i % 8)))
            down_.set(i);
    capsLocked_ = capsLocked;
}

EventFlags HeldKeys::flags() const
{
    EventFlags flags = capsLocked_ ? capsLockBit : 0;
    for (size_t i = 0; i < 256; ++i) {
        if (!down_.test(i))
            continue;
        // Modifier keys sit where they sit whatever the family.
        const auto code = X11KeyCodes::virtualKeyCode(XKeyCode(static_cast<quint8>(i)), KeyboardFamily::ansi);
        if (!code)
            continue;
        // Two held keys of one modifier share the `any` bit and add a `side` bit each.
        if (const auto bits = TriggerKeys::modifierBits(code->value))
            flags |= bits->any | bits->side;
    }
    return flags;
}

} // namespace mendra
