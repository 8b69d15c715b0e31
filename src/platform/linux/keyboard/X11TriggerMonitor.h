#pragma once
#include "keyboard/TapMonitor.h"

#include "triggers/TriggerMonitor.h"

namespace mendra {

// The tap monitor as the shell drives it.
class X11TriggerMonitor final : public TriggerMonitor {
public:
    // `trusted` and `layout` read the trust and the keyboard's family when the monitor must reinstall by itself.
    X11TriggerMonitor(std::function<void()> onFire, PreferenceStore& defaults, Logger log,
                      SyntheticKeyLedger* ledger, std::function<bool()> trusted,
                      std::function<KeyboardFamily()> layout)
        : monitor_(std::move(onFire), defaults, log, ledger)
    {
        monitor_.setReadings(std::move(trusted), std::move(layout));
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
