#include "shell/FixEntry.h"

namespace mendra::FixEntry {

Action decide(const State& state)
{
    if (state.paused)
        return Action::ignore;
    if (state.setupWaitsForKey)
        return Action::tellSetup;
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
