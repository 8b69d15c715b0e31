#pragma once
#include "fix/Settings.h"
#include "triggers/Trigger.h"

#include <QString>

#include <optional>

namespace mendra {

// What the shell asks of the tap monitor that watches the keyboard for the trigger.
class TriggerMonitor {
public:
    virtual ~TriggerMonitor() = default;
    // Installs what the trigger needs under that trust; false when the install is not complete (retried soon).
    virtual bool apply(TapTrigger trigger, bool trusted, KeyboardFamily layout) = 0;
    // A sentence for the user when a key trigger could not be installed.
    virtual std::optional<QString> keyTriggerProblem() const = 0;
};

} // namespace mendra
