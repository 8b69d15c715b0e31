#include "triggers/KeyNames.h"

#include <QChar>

namespace mendra::KeyNames {

const QHash<quint16, QString>& functionKeys()
{
    static const QHash<quint16, QString> keys{
        {122, QStringLiteral("F1")},  {120, QStringLiteral("F2")},  {99, QStringLiteral("F3")},
        {118, QStringLiteral("F4")},  {96, QStringLiteral("F5")},   {97, QStringLiteral("F6")},
        {98, QStringLiteral("F7")},   {100, QStringLiteral("F8")},  {101, QStringLiteral("F9")},
        {109, QStringLiteral("F10")}, {103, QStringLiteral("F11")}, {111, QStringLiteral("F12")},
        {105, QStringLiteral("F13")}, {107, QStringLiteral("F14")}, {113, QStringLiteral("F15")},
        {106, QStringLiteral("F16")}, {64, QStringLiteral("F17")},  {79, QStringLiteral("F18")},
        {80, QStringLiteral("F19")},  {90, QStringLiteral("F20")},
    };
    return keys;
}

bool isControlScalar(char32_t scalar)
{
    const auto category = QChar::category(scalar);
    return category == QChar::Other_Control || category == QChar::Other_Format;
}

QString display(quint16 code, const std::optional<QString>& translated, const std::optional<QString>& stored)
{
    const auto& fkeys = functionKeys();
    if (const auto it = fkeys.constFind(code); it != fkeys.constEnd())
        return it.value();
    if (translated) {
        const QString text = translated->trimmed();
        bool printable = !text.isEmpty();
        for (const char32_t scalar : text.toUcs4())
            printable = printable && !isControlScalar(scalar);
        if (printable)
            return text;
    }
    if (stored && !stored->isEmpty())
        return *stored;
    return QStringLiteral("key %1").arg(code);
}

} // namespace mendra::KeyNames
