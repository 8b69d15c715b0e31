/*
 * Passes modifier events and ticks to the detector and tests the gestures that come back against
 * the spec. A true result means the trigger fires now, so the caller must look at the result of
 * tick() as well as that of flagsChanged().
 */
#include "triggers/ModifierTriggerMatcher.h"

#include <algorithm>

namespace mendra {

bool ModifierTriggerMatcher::fits(const ModifierGesture& gesture, const TriggerSpec& spec)
{
    switch (spec.mode) {
    case TriggerMode::tap:
        if (gesture.kind() == ModifierGesture::Kind::tap)
            return gesture.code() == spec.code;
        {
            // Only a double tap gets here. The bits compared are those shared by both sides of a
            // modifier, and a code without modifier bits never fits.
            const auto gestureBits = TriggerKeys::modifierBits(gesture.code());
            const auto specBits = TriggerKeys::modifierBits(spec.code);
            return gestureBits && specBits && gestureBits->any == specBits->any;
        }
    case TriggerMode::doubleTap:
        return gesture.kind() == ModifierGesture::Kind::doubleTap && gesture.code() == spec.code;
    case TriggerMode::press:
        return false;
    }
    return false;
}

bool ModifierTriggerMatcher::anyFits(const QList<ModifierGesture>& gestures) const
{
    return std::any_of(gestures.cbegin(), gestures.cend(),
                       [this](const ModifierGesture& gesture) { return fits(gesture, spec); });
}

bool ModifierTriggerMatcher::flagsChanged(quint16 keyCode, EventFlags flags, double at)
{
    return anyFits(detector.flagsChanged(keyCode, flags, at));
}

bool ModifierTriggerMatcher::tick(double at)
{
    return anyFits(detector.tick(at));
}

} // namespace mendra
