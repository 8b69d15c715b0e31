#pragma once
#include "support/PreferenceStore.h"
#include "triggers/HotkeyCombo.h"
#include "triggers/ShortcutRegistry.h"

#include <QString>

#include <optional>

namespace mendra {

// Where the shortcut registry keeps what the user recorded: one preference per name, "MendraShortcut." and the
// name, holding {"keyCode": <virtual key code>, "modifiers": <modifier bits>}, or an empty dictionary once the
// user removed the shortcut.
namespace ShortcutStore {

// What is stored under a name.
struct Recorded {
    std::optional<HotkeyCombo> combo; // nothing: the user removed the shortcut
    bool operator==(const Recorded&) const = default;
};

QString key(ShortcutRegistry::Name name);
// Nothing when nothing was recorded, or the stored value is not one of the two shapes (then it is left alone
// until the user records again).
std::optional<Recorded> read(const PreferenceStore& defaults, ShortcutRegistry::Name name);
void write(PreferenceStore& defaults, ShortcutRegistry::Name name, const std::optional<HotkeyCombo>& combo);
// The name's shortcut: the recorded one, else `fallback`.
std::optional<HotkeyCombo> current(const PreferenceStore& defaults, ShortcutRegistry::Name name,
                                   const HotkeyCombo& fallback);

} // namespace ShortcutStore
} // namespace mendra
