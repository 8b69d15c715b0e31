#pragma once

namespace mendra {

// The fix pipeline's waits and length limit. Every pipeline, live or practice, is built with the defaults;
// the pipeline class names this type `FixPipeline::Timing`.
struct FixPipelineTiming {
    int modifierWaitMs = 1500; // how long to wait for the trigger's modifier keys to be released
    int modifierPollMs = 10;   // pause between two looks at the modifier keys
    int maxCharacters = 4000;  // longest text sent, in user-perceived characters
    bool autoDismiss = true;   // notices hide themselves after their auto-hide time

    bool operator==(const FixPipelineTiming&) const = default;
};

} // namespace mendra
