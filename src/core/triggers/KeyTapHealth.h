#pragma once
#include "fix/Settings.h"
#include "triggers/Trigger.h"

#include <QString>

#include <optional>

namespace mendra {

// When the key tap of a press trigger must be reported as not working.
namespace KeyTapHealth {

// The tap, its event source and its enabled state all came up.
bool installed(bool tapCreated, bool sourceCreated, bool enabled);

// Only the section choice, while trusted, with no tap installed: "The § key is not working." (the grave
// accent on ANSI and JIS boards).
std::optional<QString> problem(TapTrigger trigger, KeyboardFamily layout, bool installed, bool trusted);

struct AfterDisable {
    bool installed;
    std::optional<QString> problem;
    bool operator==(const AfterDisable&) const = default;
};
// After the tap had to be re-enabled: installed when that took, and the problem that follows.
AfterDisable afterDisable(bool reenabled, TapTrigger trigger, KeyboardFamily layout, bool trusted);

} // namespace KeyTapHealth
} // namespace mendra
