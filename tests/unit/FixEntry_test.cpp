/*
 * Checks what a press of the fix key leads to in a given state. FixEntry::decide takes a plain
 * State of flags and returns one Action, and since several flags can be set at once, the rows pin
 * down which one wins.
 */
#include "shell/FixEntry.h"

#include <gtest/gtest.h>

using namespace mendra;
using FixEntry::Action;

TEST(FixEntry, DecisionOrder)
{
    using S = FixEntry::State;
    // Starts from a default State, so a row names just the flags it sets. Rows with more than one
    // flag show precedence: setup wins with liveRunning also set, and so does a running probe.
    const auto with = [](auto change) {
        S s;
        change(s);
        return s;
    };
    const struct {
        const char* name;
        S state;
        Action expected;
    } cases[] = {
        {"idle: a live fix", {}, Action::startLive},
        {"idle with a practice box in front", with([](S& s) { s.practiceTargetFound = true; }),
         Action::startPractice},
        {"paused", with([](S& s) { s.paused = true; }), Action::ignore},
        {"paused beats the setup's key test", with([](S& s) { s.paused = s.setupWaitsForKey = true; }),
         Action::ignore},
        {"setup waits for the key", with([](S& s) { s.setupWaitsForKey = s.liveRunning = true; }),
         Action::tellSetup},
        {"a probe runs", with([](S& s) { s.probeRunning = s.liveRunning = true; }), Action::ignore},
        {"a live fix runs: deeper pass", with([](S& s) { s.liveRunning = s.fixTaskExists = true; }),
         Action::queueDeeperLive},
        {"a practice fix runs: deeper pass",
         with([](S& s) { s.practiceRunning = s.practicePipelineRunning = s.practiceTargetFound = true; }),
         Action::queueDeeperPractice},
        {"a practice run whose pipeline is not running yet",
         with([](S& s) { s.practiceRunning = s.practiceTargetFound = true; }), Action::ignore},
        {"a live task that is still logging its outcome", with([](S& s) { s.fixTaskExists = true; }),
         Action::ignore},
        {"a live task beats a practice box", with([](S& s) { s.fixTaskExists = s.practiceTargetFound = true; }),
         Action::ignore},
    };
    for (const auto& c : cases) {
        // A deeper pass is queued when the live fix or the practice pipeline itself is running. A
        // task that merely still exists makes the press ignored, so no second fix starts beside
        // it.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FixEntry::decide(c.state), c.expected);
    }
}
