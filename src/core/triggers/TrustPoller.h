#pragma once
#include "fix/Settings.h"
#include "triggers/AccessibilityTrust.h"
#include "triggers/PollScheduler.h"

#include <functional>
#include <memory>
#include <optional>

namespace mendra {

// Follows the Accessibility permission and the trigger choice, and asks for the trigger to be applied again
// whenever either changed, retrying while the install fails.
class TrustPoller {
public:
    // `trigger`: the active choice (off while fixing is paused). `reapply`: applies it under the given trust and
    // answers whether the install is complete.
    TrustPoller(PollScheduler& schedule, std::function<TapTrigger()> trigger, AccessibilityTrust& trust,
                std::function<bool(bool trusted)> reapply);
    ~TrustPoller();
    TrustPoller(const TrustPoller&) = delete;
    TrustPoller& operator=(const TrustPoller&) = delete;

    // At launch and on every change that may matter: applies at once, then polls (or stops while off).
    void sync();
    // Run by the timer.
    void tick();

    // Seconds between polls; none while disarmed.
    std::optional<double> interval() const { return interval_; }
    std::optional<bool> lastTrusted() const { return lastTrusted_; }

private:
    void apply(bool trusted);
    void arm(std::optional<double> interval);

    PollScheduler& schedule_;
    std::function<TapTrigger()> trigger_;
    AccessibilityTrust& trust_;
    std::function<bool(bool)> reapply_;
    PollScheduler::Cancel cancel_;
    std::optional<bool> lastTrusted_;
    std::optional<double> interval_;
    // The timer's action holds this weakly, so a tick after the poller is gone does nothing.
    std::shared_ptr<TrustPoller*> self_;
};

} // namespace mendra
