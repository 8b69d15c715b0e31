/*
 * Checks the text form of a key combination: modifiers come first in the order Ctrl, Alt, Shift,
 * Meta, with Option shown as Alt and Command as Meta, then the key's name.
 */
#include "shell/MenuShortcut.h"

#include <gtest/gtest.h>

using namespace mendra;

namespace {

const HotkeyCombo primary = HotkeyCombo::primary();
const HotkeyCombo fallback = HotkeyCombo::fallbacks().constFirst();
const HotkeyCombo other{40, HotkeyCombo::command | HotkeyCombo::shift}; // Shift-Command-K

// The form the status menu shows beside "Fix Selection".
TEST(MenuShortcut, NamesKeysAsAPcKeyboardDoes)
{
    // 0x1A00 is 0x1000 + 0x0800 + 0x0200, three modifier bits that come out as Ctrl, Alt and
    // Shift. Key code 200 has no name and falls back to its number.
    const struct {
        HotkeyCombo combo;
        const char* text;
    } cases[] = {
        {primary, "Ctrl+Alt+G"},
        {fallback, "Ctrl+Alt+Meta+G"},
        {other, "Shift+Meta+K"},
        {{35, 0x1A00}, "Ctrl+Alt+Shift+P"},
        {{43, HotkeyCombo::control}, "Ctrl+,"},
        {{42, HotkeyCombo::control}, "Ctrl+\\"},
        {{49, HotkeyCombo::option}, "Alt+Space"},
        {{122, HotkeyCombo::control}, "Ctrl+F1"},
        {{79, 0}, "F18"},
        {{126, HotkeyCombo::shift}, "Shift+Up"},
        {{200, HotkeyCombo::control}, "Ctrl+key 200"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MenuShortcut::portable(c.combo), QString::fromUtf8(c.text)) << c.combo.carbonKeyCode;
}

} // namespace
