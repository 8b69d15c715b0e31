#include "triggers/HotkeyCombo.h"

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
    text += carbonKeyCode == gKeyCode ? QStringLiteral("G") : QStringLiteral("key %1").arg(carbonKeyCode);
    return text;
}

size_t qHash(const HotkeyCombo& combo, size_t seed) noexcept
{
    return qHashMulti(seed, combo.carbonKeyCode, combo.carbonModifiers);
}

} // namespace mendra
