/*
 * Lists the default shortcut first and its fallbacks after it, then hands the list to
 * ShortcutConflict::check with availability() as the probe.
 */
#include "triggers/HotkeyProbe.h"

namespace mendra {

std::optional<ShortcutCheck> HotkeyProbe::checkCurrent()
{
    QList<HotkeyCombo> candidates{HotkeyCombo::primary()};
    candidates.append(HotkeyCombo::fallbacks());
    return ShortcutConflict::check(recordedShortcut(), candidates,
                                   [this](const HotkeyCombo& combo) { return availability(combo); });
}

} // namespace mendra
