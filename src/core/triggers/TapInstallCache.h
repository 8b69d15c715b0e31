#pragma once
#include "fix/Settings.h"
#include "triggers/Trigger.h"

#include <optional>

namespace mendra {

// What the tap monitor last installed, or waited on, so that applying the same trigger again costs nothing.
struct TapInstallCache {
    struct Installed {
        TapTrigger trigger;
        bool trusted;
        KeyboardFamily layout;
        bool operator==(const Installed&) const = default;
    };

    // The layout matters only to the section key, whose code depends on it.
    bool needsInstall(TapTrigger trigger, bool trusted, KeyboardFamily layout) const;
    // Keeps the install only when it is complete, so a half-failed one is retried on the next apply.
    void record(TapTrigger trigger, bool trusted, KeyboardFamily layout, bool global, bool local);
    void reset() { installed.reset(); }

    std::optional<Installed> installed;

    bool operator==(const TapInstallCache&) const = default;
};

} // namespace mendra
