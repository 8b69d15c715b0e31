/*
 * Reduces raw key-event fields to what the detector takes, a key press or the set of held
 * modifiers, passing the time through unchanged.
 */
#include "triggers/TapEventTranslation.h"

namespace mendra::TapEventTranslation {

TapEvent flagsChanged(quint16 keyCode, EventFlags modifierFlags, double at)
{
    if (keyCode == capsLockKeyCode)
        return TapEvent::keyDown(at);
    static constexpr std::pair<EventFlags, ModifierKeys::Key> bits[] = {
        {shiftBit, ModifierKeys::shift},     {controlBit, ModifierKeys::control},
        {optionBit, ModifierKeys::option},   {commandBit, ModifierKeys::command},
        {functionBit, ModifierKeys::function},
    };
    // Built afresh from the flags word each time, so a released modifier drops out because its bit
    // is clear.
    ModifierKeys keys;
    for (const auto& [bit, key] : bits)
        if (modifierFlags & bit)
            keys.insert(key);
    return TapEvent::modifiers(keys, at);
}

std::optional<TapEvent> systemDefined(qint16 subtype, double at)
{
    if (subtype == auxControlButtonsSubtype)
        return TapEvent::keyDown(at);
    return std::nullopt;
}

} // namespace mendra::TapEventTranslation
