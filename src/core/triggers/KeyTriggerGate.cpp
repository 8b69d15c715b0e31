#include "triggers/KeyTriggerGate.h"

#include "triggers/KeyTrigger.h"

namespace mendra {

KeyTriggerGate::KeyTriggerGate(quint16 keyCode, QSet<quint16> aliases)
    : keyCode_(keyCode), aliases_(std::move(aliases))
{
    aliases_.remove(keyCode_);
}

KeyTriggerDecision KeyTriggerGate::keyDown(quint16 keyCode, EventFlags flags, bool isRepeat)
{
    const bool isAlias = aliases_.contains(keyCode);
    if (keyCode != keyCode_ && !isAlias)
        return KeyTriggerDecision::passThrough;
    // The held key and repeats come before the modifier test: once a press was swallowed, a modifier pressed
    // while the key is still down must not let its repeats through to the front application.
    if (held_ == keyCode || isRepeat)
        return KeyTriggerDecision::swallow;
    // An alias still fires with fn held; the trigger key itself does not.
    const EventFlags blocking = isAlias ? TriggerKeys::shortcutBits : KeyTrigger::modifierMask;
    if (flags & blocking)
        return KeyTriggerDecision::passThrough;
    held_ = keyCode;
    return KeyTriggerDecision::fire;
}

KeyTriggerDecision KeyTriggerGate::keyUp(quint16 keyCode)
{
    if (held_ != keyCode)
        return KeyTriggerDecision::passThrough;
    held_.reset();
    return KeyTriggerDecision::swallow;
}

} // namespace mendra
