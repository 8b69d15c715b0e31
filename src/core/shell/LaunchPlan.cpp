#include "shell/LaunchPlan.h"

namespace mendra {

LaunchPlan LaunchPlan::after(const SetupFacts& facts, bool onboarded, bool noOnboarding)
{
    if (!facts.installed)
        return {false, true};
    const bool settled = onboarded && facts.trusted && facts.tapWorks;
    return {true, !(settled || noOnboarding)};
}

} // namespace mendra
