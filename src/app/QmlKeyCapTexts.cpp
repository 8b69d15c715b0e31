#include "QmlKeyCapTexts.h"

#include "ViewContext.h"
#include "fix/Settings.h"
#include "shell/Keycaps.h"

#include <QQmlEngine>

namespace mendra {

namespace {

std::optional<HotkeyCombo> shortcutOf(const QVariant& value)
{
    const QVariantMap map = value.toMap();
    if (map.isEmpty() || !map.contains(QStringLiteral("key")))
        return std::nullopt;
    return HotkeyCombo{map.value(QStringLiteral("key")).toInt(), map.value(QStringLiteral("modifiers")).toInt()};
}

} // namespace

QmlKeyCapTexts* QmlKeyCapTexts::create(QQmlEngine* qml, QJSEngine*)
{
    return new QmlKeyCapTexts(qml);
}

QStringList QmlKeyCapTexts::caps(const QVariant& shortcut) const
{
    const ViewContext* context = ViewContext::of(engine_);
    const KeyboardKind kind = context ? context->keyboard().kind : KeyboardKind::other;
    return Keycaps::caps(shortcutOf(shortcut), kind);
}

QVariantMap QmlKeyCapTexts::triggerCaps(const QString& tap, const QVariant& shortcut) const
{
    const ViewContext* context = ViewContext::of(engine_);
    const ViewContext::Keyboard keyboard = context ? context->keyboard() : ViewContext::Keyboard{};
    const TriggerSpec stored = context ? MendraSettings::triggerSpec(context->preferences()) : TriggerSpec{};
    const TapTrigger trigger = TapTrigger::fromRaw(tap).value_or(TapTrigger::off);
    const auto caps = TriggerCaps::forTrigger(trigger, shortcutOf(shortcut), stored, keyboard.family, keyboard.kind);
    return {{QStringLiteral("caps"), caps.caps}, {QStringLiteral("label"), caps.label}};
}

} // namespace mendra
