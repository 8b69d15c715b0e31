#pragma once
#include "triggers/HotkeyCombo.h"
#include "triggers/Trigger.h"

#include <QString>
#include <QVariant>

#include <optional>

// The forms in which views pass keys and keyboards: a shortcut as {key, modifiers}, a key trigger as {code, mode},
// a layout family as "ansi", "iso" or "jis". Anything else reads as nothing (a family as ANSI).
namespace mendra::QmlValues {

std::optional<HotkeyCombo> shortcut(const QVariant& value);
QVariant shortcut(const std::optional<HotkeyCombo>& shortcut);
std::optional<TriggerSpec> triggerSpec(const QVariant& value);
QVariant triggerSpec(const std::optional<TriggerSpec>& spec);
KeyboardFamily family(const QString& raw);
QString family(KeyboardFamily family);

} // namespace mendra::QmlValues
