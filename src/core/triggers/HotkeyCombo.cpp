/*
 * Turns a key code and a modifier bit mask into text: symbols() in one fixed form, displayText()
 * in the style of the given keyboard, with modifiers before the key.
 */
#include "triggers/HotkeyCombo.h"

#include "triggers/KeyNames.h"

#include <QHashFunctions>

namespace mendra {

QString HotkeyCombo::symbols() const
{
    static constexpr std::pair<int, char16_t> glyphs[] = {
        {control, u'\u2303'}, {option, u'\u2325'}, {shift, u'\u21E7'}, {command, u'\u2318'},
    };
    QString text;
    for (const auto& [bit, glyph] : glyphs)
        if (carbonModifiers & bit)
            text += QChar(glyph);
    // Codes other than gKeyCode appear as a number.
    text += carbonKeyCode == gKeyCode ? QStringLiteral("G") : QStringLiteral("key %1").arg(carbonKeyCode);
    return text;
}

QString HotkeyCombo::displayText(KeyboardKind kind) const
{
    const bool apple = kind == KeyboardKind::apple;
    // Clamped before narrowing, because 65536 would otherwise wrap to 0 and name a different key.
    return modifierText(kind) + KeyNames::capName(quint16(qBound(0, carbonKeyCode, 0xFFFF)), apple);
}

QString HotkeyCombo::modifierText(KeyboardKind kind) const
{
    struct Modifier {
        int bit;
        char16_t glyph;
        const char* pcName;
    };
    static constexpr Modifier modifiers[] = {
        {control, u'\u2303', "Ctrl"},
        {option, u'\u2325', "Alt"},
        {shift, u'\u21E7', "Shift"},
        {command, u'\u2318', "Super"},
    };
    QString text;
    for (const Modifier& m : modifiers) {
        if (!(carbonModifiers & m.bit))
            continue;
        // Each PC name brings its own plus sign, so control and shift give "Ctrl+Shift+" and the
        // key name can follow directly.
        if (kind == KeyboardKind::apple)
            text += QChar(m.glyph);
        else
            text += QLatin1String(m.pcName) + u'+';
    }
    return text;
}

size_t qHash(const HotkeyCombo& combo, size_t seed) noexcept
{
    return qHashMulti(seed, combo.carbonKeyCode, combo.carbonModifiers);
}

} // namespace mendra
