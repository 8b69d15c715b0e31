#pragma once
#include "setup/SetupFacts.h"

namespace mendra {

// The end of start-up, once the setup facts are measured: whether to make sure of the login item, and whether
// the setup window opens. A copy that does not run from an applications folder always opens setup; one that has
// the eject hint to show opens it too, also for a user who is set up, who would otherwise not be told.
struct LaunchPlan {
    bool ensureLoginItem = false;
    bool openSetup = true;

    static LaunchPlan after(const SetupFacts& facts, bool onboarded, bool noOnboarding, bool ejectHint);

    bool operator==(const LaunchPlan&) const = default;
};

} // namespace mendra
