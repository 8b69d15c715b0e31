/*
 * Filters a state by the "Show status" setting before it is shown.
 */
#include "shell/PillPolicy.h"

namespace mendra::PillPolicy {

PillState present(const PillState& state, bool showStatus)
{
    if (showStatus)
        return state;
    switch (state.kind()) {
    case PillState::Kind::done:
    case PillState::Kind::passDone:
    case PillState::Kind::working:
    case PillState::Kind::noChanges:
    case PillState::Kind::cancelled:
        return PillState::hidden();
    // Kinds not listed stay visible, so a newly added one shows until it is named above.
    default:
        return state;
    }
}

} // namespace mendra::PillPolicy
