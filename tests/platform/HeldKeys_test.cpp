/*
 * HeldKeys is driven here with key codes in place of a real keyboard. Presses and releases build
 * up a set of held keys, from which flags() derives modifier bits, while the Caps Lock state is
 * set separately.
 */
#include "keyboard/HeldKeys.h"

#include <gtest/gtest.h>

using namespace mendra;

namespace {

const XKeyCode leftAlt(64);
const XKeyCode rightAlt(108);
const XKeyCode leftShift(50);
const XKeyCode letterC(54);
const XKeyCode capsLock(66);

TEST(HeldKeys, TheFlagsCarryEachHeldModifiersSideAndKind)
{
    HeldKeys keys;
    EXPECT_EQ(keys.flags(), 0U);

    EXPECT_TRUE(keys.press(rightAlt));
    EXPECT_EQ(keys.flags(), 0x80040U);
    EXPECT_FALSE(keys.press(rightAlt)) << "a second press changes nothing";

    keys.press(leftAlt);
    keys.press(leftShift);
    keys.press(letterC);
    // Each modifier gives a kind bit and a side bit. Both Alts share 0x80000 and add 0x40 and
    // 0x20; left Shift adds 0x20000 and 0x2.
    EXPECT_EQ(keys.flags(), 0x80000U | 0x40 | 0x20 | 0x20000 | 0x2) << "C adds nothing";

    EXPECT_TRUE(keys.release(rightAlt));
    EXPECT_EQ(keys.flags(), 0x80000U | 0x20 | 0x20000 | 0x2) << "Option stays while left Alt is down";
    EXPECT_FALSE(keys.release(rightAlt));
    keys.release(leftAlt);
    keys.release(leftShift);
    EXPECT_EQ(keys.flags(), 0U);
    EXPECT_TRUE(keys.isDown(letterC));
}

TEST(HeldKeys, CapsLockCountsWhileLockedNotWhileHeld)
{
    HeldKeys keys;
    keys.press(capsLock);
    EXPECT_EQ(keys.flags(), 0U);
    keys.setCapsLocked(true);
    EXPECT_EQ(keys.flags(), HeldKeys::capsLockBit);
}

TEST(HeldKeys, StartsOverFromTheServersKeymap)
{
    HeldKeys keys;
    keys.press(letterC);
    std::array<quint8, 32> keymap{};
    // The keymap holds one bit per key code: 108 is bit 4 of byte 13.
    keymap[108 / 8] |= 1U << (108 % 8);
    keys.reset(keymap, true);
    EXPECT_FALSE(keys.isDown(letterC));
    EXPECT_TRUE(keys.isDown(rightAlt));
    // The lock bit comes from the second argument of reset, not from the keymap.
    EXPECT_EQ(keys.flags(), 0x80040U | HeldKeys::capsLockBit);
    EXPECT_TRUE(keys.release(rightAlt)) << "a key down before listening began can be released";
}

} // namespace
