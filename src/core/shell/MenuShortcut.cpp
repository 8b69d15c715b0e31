/*
 * Writes a shortcut as text by putting the names of its set modifiers, in table order, before the
 * key's name.
 */
#include "shell/MenuShortcut.h"

#include "triggers/KeyNames.h"

#include <utility>

namespace mendra::MenuShortcut {

QString portable(const HotkeyCombo& combo)
{
    static constexpr std::pair<int, QStringView> modifiers[] = {
        {HotkeyCombo::control, u"Ctrl+"}, {HotkeyCombo::option, u"Alt+"}, {HotkeyCombo::shift, u"Shift+"},
        {HotkeyCombo::command, u"Meta+"},
    };
    QString text;
    for (const auto& [bit, name] : modifiers)
        if (combo.carbonModifiers & bit)
            text += name;
    // Bounded before the cast, which would otherwise wrap: 65536 would turn into key code 0.
    return text + KeyNames::capName(quint16(qBound(0, combo.carbonKeyCode, 0xFFFF)), false);
}

} // namespace mendra::MenuShortcut
