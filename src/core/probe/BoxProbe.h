#pragma once
#include "support/PreferenceStore.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

namespace mendra {

// The hidden diagnostics probe: off unless the user sets its switch by hand, then run from a shortcut. It looks
// at the focused text box through the same capture a fix uses, with every paste and clipboard write refused, and
// reports what it saw without any of its text.
namespace BoxProbe {

inline const QString enabledKey = QStringLiteral("MendraProbe");
inline const QString savedMessage = QStringLiteral("Diagnostics saved");
inline const QString notSavedMessage = QStringLiteral("Couldn't save diagnostics");

// The text attributes the element facts ask about, in this order.
const QStringList& attributesAsked();
// The roles the probe's own copy copies from: the capture's text roles and web areas.
const QSet<QString>& copyRoles();

// The switch, read as the store reads any Boolean: absent is off.
bool isEnabled(const PreferenceStore& defaults);
// The shortcut's handler: reads the switch again and calls `run` when it is on, `unregister` when it is off.
bool press(const PreferenceStore& defaults, const std::function<void()>& unregister,
           const std::function<void()>& run);

} // namespace BoxProbe
} // namespace mendra
