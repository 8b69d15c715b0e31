/*
 * Turns shortcuts and triggers into key-cap texts for QML. Both calls look up the engine's view
 * context each time and pass its keyboard on to the shared key-cap code; without a context they
 * use default values.
 */
#include "QmlKeyCapTexts.h"

#include "QmlValues.h"
#include "ViewContext.h"
#include "fix/Settings.h"
#include "shell/Keycaps.h"

#include <QQmlEngine>

namespace mendra {

QmlKeyCapTexts* QmlKeyCapTexts::create(QQmlEngine* qml, QJSEngine*)
{
    return new QmlKeyCapTexts(qml);
}

QStringList QmlKeyCapTexts::caps(const QVariant& shortcut) const
{
    const ViewContext* context = ViewContext::of(engine_);
    const KeyboardKind kind = context ? context->keyboard().kind : KeyboardKind::other;
    return Keycaps::caps(QmlValues::shortcut(shortcut), kind);
}

QVariantMap QmlKeyCapTexts::triggerCaps(const QString& tap, const QVariant& shortcut) const
{
    const ViewContext* context = ViewContext::of(engine_);
    const ViewContext::Keyboard keyboard = context ? context->keyboard() : ViewContext::Keyboard{};
    const TriggerSpec stored = context ? MendraSettings::triggerSpec(context->preferences()) : TriggerSpec{};
    // An unknown trigger name counts as off.
    const TapTrigger trigger = TapTrigger::fromRaw(tap).value_or(TapTrigger::off);
    const auto caps =
        TriggerCaps::forTrigger(trigger, QmlValues::shortcut(shortcut), stored, keyboard.family, keyboard.kind);
    // The map's keys are the property names QML reads.
    return {{QStringLiteral("caps"), caps.caps}, {QStringLiteral("label"), caps.label}};
}

} // namespace mendra
