#pragma once
#include "triggers/HotkeyCombo.h"

#include <QString>

// The keys a menu row shows beside its title.
namespace mendra::MenuShortcut {

// `combo` in Qt's portable key-sequence form, as a PC keyboard names it: "Ctrl+Alt+G", Option being Alt and
// Command Meta (the Super key); the key as a US layout labels it, "key " and the code for one without a name.
QString portable(const HotkeyCombo& combo);

} // namespace mendra::MenuShortcut
