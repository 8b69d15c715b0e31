/*
 * Converts shortcuts, key triggers and keyboard families between their C++ types and the values
 * views hold. The overloads come in pairs: one reads and checks a view's value, the other writes
 * it. An absent shortcut or trigger is written as an invalid QVariant, which reads back as
 * nullopt.
 */
#include "views/QmlValues.h"

#include <QVariantMap>

namespace mendra::QmlValues {

// "key" must be present, but missing modifiers read as 0: {key: 5} becomes the combo (5, 0).
std::optional<HotkeyCombo> shortcut(const QVariant& value)
{
    const QVariantMap map = value.toMap();
    if (map.isEmpty() || !map.contains(QStringLiteral("key")))
        return std::nullopt;
    return HotkeyCombo{map.value(QStringLiteral("key")).toInt(), map.value(QStringLiteral("modifiers")).toInt()};
}

QVariant shortcut(const std::optional<HotkeyCombo>& shortcut)
{
    if (!shortcut)
        return {};
    return QVariantMap{{QStringLiteral("key"), shortcut->carbonKeyCode},
                       {QStringLiteral("modifiers"), shortcut->carbonModifiers}};
}

std::optional<TriggerSpec> triggerSpec(const QVariant& value)
{
    const QVariantMap map = value.toMap();
    bool isCode = false;
    const int code = map.value(QStringLiteral("code")).toInt(&isCode);
    const auto mode = triggerModeFromRaw(map.value(QStringLiteral("mode")).toString());
    // The range is checked before the cast to quint16, which would otherwise wrap: 65536 would
    // turn into code 0. A missing code fails through `isCode`.
    if (!isCode || code < 0 || code > 0xFFFF || !mode)
        return std::nullopt;
    return TriggerSpec{quint16(code), *mode};
}

QVariant triggerSpec(const std::optional<TriggerSpec>& spec)
{
    if (!spec)
        return {};
    return QVariantMap{{QStringLiteral("code"), spec->code}, {QStringLiteral("mode"), rawValue(spec->mode)}};
}

KeyboardFamily family(const QString& raw)
{
    if (raw == QLatin1String("iso"))
        return KeyboardFamily::iso;
    if (raw == QLatin1String("jis"))
        return KeyboardFamily::jis;
    return KeyboardFamily::ansi;
}

QString family(KeyboardFamily family)
{
    switch (family) {
    case KeyboardFamily::ansi:
        return QStringLiteral("ansi");
    case KeyboardFamily::iso:
        return QStringLiteral("iso");
    case KeyboardFamily::jis:
        return QStringLiteral("jis");
    }
    return {};
}

} // namespace mendra::QmlValues
