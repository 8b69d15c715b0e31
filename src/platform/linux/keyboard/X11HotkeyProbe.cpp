/*
 * Tests a shortcut by really grabbing and releasing it through tryGrab, and logs only the results
 * that are neither free nor taken.
 */
#include "keyboard/X11HotkeyProbe.h"

#include "keyboard/X11HotKeys.h"

namespace mendra {

X11HotkeyProbe::X11HotkeyProbe(std::function<std::optional<HotkeyCombo>()> recorded, Logger log)
    : recorded_(std::move(recorded)), log_(log)
{
}

std::optional<HotkeyCombo> X11HotkeyProbe::recordedShortcut()
{
    return recorded_ ? recorded_() : std::nullopt;
}

HotkeyAvailability X11HotkeyProbe::availability(const HotkeyCombo& combo)
{
    const TrialGrab trial = tryGrab(combo);
    // Error 0 here means no grab was tried: the key has no X keycode or no display could be
    // opened.
    if (trial.availability == HotkeyAvailability::unknown)
        log_.error(QStringLiteral("hotkey probe %1: XGrabKey error %2").arg(combo.symbols()).arg(trial.error));
    return trial.availability;
}

} // namespace mendra
