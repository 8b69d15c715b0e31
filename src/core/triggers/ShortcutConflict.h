#pragma once
#include "triggers/HotkeyAvailability.h"
#include "triggers/HotkeyCombo.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace mendra {

// The fix shortcut is in use elsewhere: which one, why, and a free one to use instead.
struct ShortcutCheck {
    HotkeyCombo taken;
    HotkeyAvailability reason = HotkeyAvailability::takenByApp; // takenBySystem or takenByApp
    std::optional<HotkeyCombo> suggestion;

    // "Ctrl+Alt+G is already used by another app." on a PC keyboard, "⌃⌥G is already used by another app." on an
    // Apple one. A shortcut of the desktop itself is "a desktop shortcut".
    QString message(KeyboardKind kind = KeyboardKind::other) const;

    bool operator==(const ShortcutCheck&) const = default;
};

namespace ShortcutConflict {

// "<shortcut> is already used by another app." (or "a desktop shortcut").
QString takenText(const HotkeyCombo& combo, HotkeyAvailability reason, KeyboardKind kind);

using Probe = std::function<HotkeyAvailability(const HotkeyCombo&)>;

// A check only when the current shortcut is taken; its suggestion is the first other candidate that probes free.
// Free and unknown both pass: the check informs, it never blocks a shortcut.
std::optional<ShortcutCheck> check(const std::optional<HotkeyCombo>& current, const QList<HotkeyCombo>& candidates,
                                   const Probe& probe);

} // namespace ShortcutConflict
} // namespace mendra
