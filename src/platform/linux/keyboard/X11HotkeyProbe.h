#pragma once
#include "support/Logger.h"
#include "triggers/HotkeyProbe.h"

#include <functional>
#include <optional>

namespace mendra {

// Whether a shortcut is free on this X display: a trial grab from a connection of its own, so our own
// registrations count as taken. X has no registry of desktop shortcuts apart from the grabs of the programs that
// serve them, so a shortcut is never reported as taken by the system; a desktop that grabs it shows as another app.
class X11HotkeyProbe final : public HotkeyProbe {
public:
    // `recorded`: the shortcut registry's stored fix shortcut. `log`: the install area.
    X11HotkeyProbe(std::function<std::optional<HotkeyCombo>()> recorded, Logger log);

    std::optional<HotkeyCombo> recordedShortcut() override;
    HotkeyAvailability availability(const HotkeyCombo& combo) override;

private:
    std::function<std::optional<HotkeyCombo>()> recorded_;
    Logger log_;
};

} // namespace mendra
