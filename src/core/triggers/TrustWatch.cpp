/*
 * Decides from its arguments alone whether to stop, reapply or just keep polling.
 */
#include "triggers/TrustWatch.h"

namespace mendra::TrustWatch {

Transition transition(TapTrigger trigger, std::optional<bool> lastTrusted, bool trusted)
{
    if (trigger == TapTrigger::off)
        return {Action::stop, std::nullopt};
    const Action action = lastTrusted != trusted ? Action::reapply : Action::none;
    // lastTrusted is tested for holding a value, not for being true.
    return {action, lastTrusted && trusted ? trustedInterval : untrustedInterval};
}

} // namespace mendra::TrustWatch
