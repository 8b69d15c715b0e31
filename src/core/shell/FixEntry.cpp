#include "shell/FixEntry.h"

#include "setup/TriggerRoute.h"

namespace mendra::FixEntry {

Action decide(const State& state)
{
    switch (TriggerRoutes::route(state.paused, state.setupWaitsForKey)) {
    case TriggerRoute::passThrough:
        return Action::ignore;
    case TriggerRoute::lightKeycap:
        return Action::tellSetup;
    case TriggerRoute::fix:
        break;
    }
    if (state.probeRunning)
        return Action::ignore;
    if (state.liveRunning)
        return Action::queueDeeperLive;
    if (state.practiceRunning)
        return state.practicePipelineRunning ? Action::queueDeeperPractice : Action::ignore;
    if (state.fixTaskExists)
        return Action::ignore;
    return state.practiceTargetFound ? Action::startPractice : Action::startLive;
}

} // namespace mendra::FixEntry
