#pragma once

namespace mendra {

// What one trigger does, given what is under way. The checks run in a fixed order: pause beats the setup's key
// test, a running fix takes the trigger as a request for a deeper pass, and only one fix, practice run or probe
// runs at a time.
namespace FixEntry {

struct State {
    bool paused = false;
    bool setupWaitsForKey = false; // the setup window is up on its shortcut step
    bool probeRunning = false;
    bool liveRunning = false;       // the live pipeline is in a run
    bool practiceRunning = false;   // a practice run is under way (its pipeline may not be running yet)
    bool practicePipelineRunning = false;
    bool fixTaskExists = false;     // a live run has started and not yet logged its outcome
    bool practiceTargetFound = false; // the key window holds a practice box
};

enum class Action {
    ignore,
    tellSetup,           // the setup window learns that the key works; no fix runs
    queueDeeperLive,
    queueDeeperPractice,
    startPractice,
    startLive,
};

Action decide(const State& state);

} // namespace FixEntry
} // namespace mendra
