/*
 * Compares a requested trigger with the last complete install to decide whether to install again;
 * an incomplete attempt clears the memory.
 */
#include "triggers/TapInstallCache.h"

namespace mendra {

bool TapInstallCache::needsInstall(TapTrigger trigger, bool trusted, KeyboardFamily layout) const
{
    if (!installed)
        return true;
    if (installed->trigger != trigger || installed->trusted != trusted)
        return true;
    return trigger == TapTrigger::section && installed->layout != layout;
}

void TapInstallCache::record(TapTrigger trigger, bool trusted, KeyboardFamily layout, bool global, bool local)
{
    // Off counts as complete whatever the two flags say.
    if (trigger == TapTrigger::off || (global && local))
        installed = Installed{trigger, trusted, layout};
    else
        installed.reset();
}

} // namespace mendra
