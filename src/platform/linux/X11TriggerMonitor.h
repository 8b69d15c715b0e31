/*
 * Passes the trigger monitor interface straight on to a TapMonitor it owns, adding no state or
 * decisions. The reference from monitor() gives access to the rest of that class and is valid only
 * while this object lives.
 */
#pragma once
#include "TapMonitor.h"

#include "triggers/TriggerMonitor.h"

namespace mendra {

// The tap monitor as the shell drives it.
class X11TriggerMonitor final : public TriggerMonitor {
public:
    X11TriggerMonitor(std::function<void()> onFire, PreferenceStore& defaults, Logger log,
                      SyntheticKeyLedger* ledger)
        : monitor_(std::move(onFire), defaults, log, ledger)
    {
    }

    bool apply(TapTrigger trigger, bool trusted, KeyboardFamily layout) override
    {
        return monitor_.apply(trigger, trusted, layout);
    }
    std::optional<QString> keyTriggerProblem() const override { return monitor_.keyTriggerProblem(); }

    TapMonitor& monitor() { return monitor_; }

private:
    TapMonitor monitor_;
};

} // namespace mendra
