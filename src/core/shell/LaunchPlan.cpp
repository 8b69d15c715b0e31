/*
 * Decides how start-up ends.
 */
#include "shell/LaunchPlan.h"

namespace mendra {

LaunchPlan LaunchPlan::after(const SetupFacts& facts, bool onboarded, bool noOnboarding, bool ejectHint)
{
    if (!facts.installed)
        return {false, true};
    const bool settled = onboarded && facts.trusted && facts.tapWorks;
    // noOnboarding outweighs both an unfinished setup and the eject hint, but only for an
    // installed copy.
    return {true, !noOnboarding && (!settled || ejectHint)};
}

} // namespace mendra
