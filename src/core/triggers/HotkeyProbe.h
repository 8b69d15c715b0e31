#pragma once
#include "triggers/HotkeyAvailability.h"
#include "triggers/HotkeyCombo.h"
#include "triggers/ShortcutConflict.h"

#include <optional>

namespace mendra {

// Asks the desktop whether the fix shortcut is free. The system side answers the two questions; the check itself
// is shared.
class HotkeyProbe {
public:
    virtual ~HotkeyProbe() = default;

    // The shortcut recorded for fixing a selection, if any.
    virtual std::optional<HotkeyCombo> recordedShortcut() = 0;
    // Whether a shortcut is free now. A trial registration never stays in force.
    virtual HotkeyAvailability availability(const HotkeyCombo& combo) = 0;

    // The check of the recorded shortcut against the default and its fallbacks. Run it before registering the
    // shortcut, or the probe finds our own registration.
    std::optional<ShortcutCheck> checkCurrent();
};

} // namespace mendra
