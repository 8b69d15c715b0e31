#pragma once
#include "StepClock.h"
#include "capture/LinuxSelectionReading.h"

#include "fix/InputEnvironment.h"
#include "support/Sleeper.h"

#include <memory>

namespace mendra {

// Decorators that time every call a fix makes of the desktop's adapters on a StepClock, each call under the
// kind of step it serves: "modifiers", "front", "secure", "route" (which route the application takes), "focus"
// (finding or checking the focused box), "box" (reading it), "write", "select" (moving its selection), "keys",
// "waits", and for the clipboard "count", "save", "clipboard" (reading it), "restore"; reads made after the fix
// was written count as "confirm". What they return is what the decorated adapter returned: boxes and focuses
// come back decorated in turn, of the same kinds (a whole box stays a whole box).
namespace TimedAdapters {

// The reader's adapters, each decorated; `clock` must outlive them.
void decorate(LinuxSelectionReading::Adapters& adapters, StepClock& clock);

// The pipeline's environment and sleeper, decorated.
std::unique_ptr<InputEnvironment> environment(InputEnvironment& inner, StepClock& clock);
// The sleeper keeps `clock` alive while a wait it timed is still pending.
std::unique_ptr<Sleeper> sleeper(std::shared_ptr<Sleeper> inner, std::shared_ptr<StepClock> clock);

} // namespace TimedAdapters
} // namespace mendra
