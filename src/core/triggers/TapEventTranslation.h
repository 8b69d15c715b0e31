#pragma once
#include "triggers/DoubleTapDetector.h"
#include "triggers/Trigger.h"

#include <optional>

namespace mendra {

// Turns the fields of the desktop's key events into the events of the double-tap detector.
namespace TapEventTranslation {

inline constexpr EventFlags shiftBit = TriggerKeys::shiftBit;
inline constexpr EventFlags controlBit = TriggerKeys::controlBit;
inline constexpr EventFlags optionBit = TriggerKeys::optionBit;
inline constexpr EventFlags commandBit = TriggerKeys::commandBit;
inline constexpr EventFlags functionBit = TriggerKeys::fnBit;
inline constexpr quint16 capsLockKeyCode = TriggerKeys::capsLock;
// The system-defined events of the media, volume and brightness keys.
inline constexpr qint16 auxControlButtonsSubtype = 8;

// A Caps Lock change counts as a key press; any other flags change gives the new modifier state (side bits
// are ignored).
TapEvent flagsChanged(quint16 keyCode, EventFlags modifierFlags, double at);
// Media, volume and brightness keys count as key presses; other system events give nothing.
std::optional<TapEvent> systemDefined(qint16 subtype, double at);

} // namespace TapEventTranslation
} // namespace mendra
