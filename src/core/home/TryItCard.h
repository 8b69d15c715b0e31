#pragma once
#include "fix/Settings.h"
#include "triggers/Trigger.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace mendra {

// The Home card that teaches the trigger and offers a box to try it in.
namespace TryItCard {

// Every sentence begins with these 78 characters.
QString linePrefix();
// How to fire a fix with the chosen trigger. The `key` choice names `keyTrigger` (the stored key trigger) as
// worded for `keyboard`; the section key follows `layout`; `off` names the recorded shortcut's `shortcutText`,
// or asks for a shortcut when none is recorded. The shortcut is named for `off` only.
QString line(TapTrigger tap, const KeyboardLayout& layout, const std::optional<QString>& shortcutText,
             const TriggerSpec& keyTrigger, KeyboardKind keyboard);

// The box's sentence and its misspelt words, as the English practice sample has them.
QString sentence();
QStringList typos();

} // namespace TryItCard
} // namespace mendra
