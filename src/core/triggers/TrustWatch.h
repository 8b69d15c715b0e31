#pragma once
#include "fix/Settings.h"

#include <optional>

namespace mendra {

// How often the Accessibility permission is polled, and what a change of it asks for.
namespace TrustWatch {

// Seconds: while waiting for trust or retrying a failed apply, and once trusted and applied.
inline constexpr double untrustedInterval = 2;
inline constexpr double trustedInterval = 10;

enum class Action { none, reapply, stop };

struct Transition {
    Action action;
    std::optional<double> interval; // none: the poll stops
    bool operator==(const Transition&) const = default;
};

// `lastTrusted`: the trust under which the trigger was last applied successfully; none after a failed apply.
Transition transition(TapTrigger trigger, std::optional<bool> lastTrusted, bool trusted);

} // namespace TrustWatch
} // namespace mendra
