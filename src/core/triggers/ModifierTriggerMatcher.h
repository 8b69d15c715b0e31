#pragma once
#include "triggers/ModifierGestureDetector.h"
#include "triggers/Trigger.h"

#include <optional>

namespace mendra {

// The installed tap or double-tap trigger of a modifier key: feeds a gesture detector and answers whether to
// fire now.
class ModifierTriggerMatcher {
public:
    explicit ModifierTriggerMatcher(TriggerSpec spec) : spec(spec) {}

    bool flagsChanged(quint16 keyCode, EventFlags flags, double at);
    bool tick(double at);
    std::optional<double> deadline() const { return detector.deadline(); }
    void interrupted() { detector.interrupted(); }

    // A double tap also fires a tap trigger on either key of the same modifier, since a double tap never
    // reports its first tap.
    static bool fits(const ModifierGesture& gesture, const TriggerSpec& spec);

    TriggerSpec spec;
    ModifierGestureDetector detector;

    bool operator==(const ModifierTriggerMatcher&) const = default;

private:
    bool anyFits(const QList<ModifierGesture>& gestures) const;
};

} // namespace mendra
