/*
 * Checks the translation between X keycodes and macOS virtual key codes in both directions, and
 * that of modifier masks. The first test pins chosen keys to fixed numbers, the second runs over
 * the whole keycode range to show that the two directions agree, and the third compares shortcut
 * modifiers with X masks and X event states with trigger flags.
 */
#include "keyboard/X11KeyCodes.h"

#include "triggers/HotkeyCombo.h"
#include "triggers/KeyTrigger.h"

#include <gtest/gtest.h>

using namespace mendra;

namespace {

// One row of the table below: the keycode `x` and the virtual code expected on each family,
// nullopt where the keycode must translate to nothing. `key` only labels a failure.
struct Place {
    int x;
    std::optional<quint16> ansi;
    std::optional<quint16> iso;
    const char* key;
};

TEST(X11KeyCodes, KeysTranslateByPositionNotByNumber)
{
    // Many rows pick a keycode whose number is also a virtual code of another key, so returning
    // the number unchanged would fail. Keycode 49 gives 50 on ANSI but 10 on ISO, and 94 gives the
    // reverse.
    const Place places[] = {
        {108, 61, 61, "right Alt is right Option"},
        {64, 58, 58, "left Alt is left Option"},
        {133, 55, 55, "left Super is left Command"},
        {134, 54, 54, "right Super is right Command"},
        {37, 59, 59, "left Control"},
        {105, 62, 62, "right Control, though virtual 105 is F13"},
        {50, 56, 56, "left Shift, though virtual 50 is the grave key"},
        {62, 60, 60, "right Shift, though virtual 62 is right Control"},
        {66, 57, 57, "Caps Lock"},
        {113, 123, 123, "the Left arrow, though virtual 113 is F15"},
        {42, 5, 5, "G of the default shortcut"},
        {49, 50, 10, "the key below Escape is the section key on ISO, the grave key elsewhere"},
        {94, 10, 50, "the key beside left Shift swaps the other way"},
        {107, 105, 105, "Print Screen sits where F13 does"},
        {127, 113, 113, "Pause sits where F15 does"},
        {196, 79, 79, "F18"},
        {9, 53, 53, "Escape"},
        {8, std::nullopt, std::nullopt, "the lowest keycode is no key"},
        {255, std::nullopt, std::nullopt, "nor is the highest"},
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.key);
        const XKeyCode key(static_cast<quint8>(place.x));
        const auto ansi = X11KeyCodes::virtualKeyCode(key, KeyboardFamily::ansi);
        const auto iso = X11KeyCodes::virtualKeyCode(key, KeyboardFamily::iso);
        EXPECT_EQ(ansi ? std::optional<quint16>(ansi->value) : std::nullopt, place.ansi);
        EXPECT_EQ(iso ? std::optional<quint16>(iso->value) : std::nullopt, place.iso);
        EXPECT_EQ(X11KeyCodes::virtualKeyCode(key, KeyboardFamily::jis), ansi) << "JIS boards place keys as ANSI";
    }
}

TEST(X11KeyCodes, EveryPositionOfAVirtualCodeIsFoundAndLeadsBack)
{
    for (const KeyboardFamily family : {KeyboardFamily::ansi, KeyboardFamily::iso}) {
        // The counter is an int because a quint8 could never reach 256 and the loop would not end.
        for (int x = 0; x < 256; ++x) {
            const XKeyCode key(static_cast<quint8>(x));
            const auto code = X11KeyCodes::virtualKeyCode(key, family);
            if (!code)
                continue;
            SCOPED_TRACE(x);
            // Membership is asked, not equality, since one virtual code can sit at several
            // keycodes: 105 comes from both 107 and 191.
            EXPECT_TRUE(X11KeyCodes::xKeyCodes(*code, family).contains(key));
        }
    }
    EXPECT_EQ(X11KeyCodes::xKeyCodes(VirtualKeyCode(KeyTrigger::isoSectionKeyCode), KeyboardFamily::iso),
              QList<XKeyCode>{X11KeyCodes::tilde});
    EXPECT_EQ(X11KeyCodes::xKeyCodes(VirtualKeyCode(KeyTrigger::ansiGraveKeyCode), KeyboardFamily::ansi),
              QList<XKeyCode>{X11KeyCodes::tilde});
    // List equality also fixes the order: 107 must come before 191.
    EXPECT_EQ(X11KeyCodes::xKeyCodes(VirtualKeyCode(105), KeyboardFamily::ansi),
              (QList<XKeyCode>{XKeyCode(107), XKeyCode(191)}));
    EXPECT_TRUE(X11KeyCodes::xKeyCodes(VirtualKeyCode(TriggerKeys::fn), KeyboardFamily::ansi).isEmpty())
        << "fn never reaches the X server";
}

TEST(X11KeyCodes, ShortcutModifiersAndEventStates)
{
    EXPECT_EQ(X11KeyCodes::x11Modifiers(HotkeyCombo::primary().carbonModifiers),
              X11KeyCodes::controlMask | X11KeyCodes::mod1Mask);
    EXPECT_EQ(X11KeyCodes::x11Modifiers(HotkeyCombo::command | HotkeyCombo::shift),
              X11KeyCodes::mod4Mask | X11KeyCodes::shiftMask);
    EXPECT_EQ(X11KeyCodes::x11Modifiers(0), 0U);

    // Lock states are dropped, so a shortcut's flags stay the same while a lock is on.
    EXPECT_EQ(X11KeyCodes::eventFlags(X11KeyCodes::lockMask | X11KeyCodes::mod2Mask), 0U)
        << "Caps Lock and Num Lock make no shortcut";
    EXPECT_EQ(X11KeyCodes::eventFlags(X11KeyCodes::mod5Mask), TriggerKeys::optionBit) << "AltGr is right Option";
    EXPECT_EQ(X11KeyCodes::eventFlags(X11KeyCodes::shiftMask | X11KeyCodes::controlMask | X11KeyCodes::mod1Mask |
                                      X11KeyCodes::mod4Mask),
              TriggerKeys::shortcutBits);
}

} // namespace
