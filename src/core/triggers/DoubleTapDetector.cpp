/*
 * Recognises a double tap of one modifier with a state machine fed one event at a time. handle()
 * lets key and mouse presses spoil the gesture, drops repeats of the same modifier state and
 * passes real changes to modifiersChanged(). No timer runs: limits are checked against event
 * times, so a tap that came too late is noticed only at the next change.
 */
#include "triggers/DoubleTapDetector.h"

#include <QStringList>

namespace mendra {

QString ModifierKeys::description() const
{
    static constexpr std::pair<Key, const char*> names[] = {
        {shift, "shift"}, {control, "control"}, {option, "option"}, {command, "command"}, {function, "function"},
    };
    QStringList parts;
    for (const auto& [key, name] : names)
        if (contains(key))
            parts.append(QString::fromLatin1(name));
    return u'{' + parts.join(QStringLiteral(", ")) + u'}';
}

namespace {

ModifierKeys keysOf(TapModifier modifier)
{
    return modifier == TapModifier::option ? ModifierKeys::option : ModifierKeys::command;
}

bool within(double elapsed, double limit)
{
    return elapsed >= 0 && elapsed <= limit;
}

} // namespace

TapOutput DoubleTapDetector::handle(const TapEvent& event)
{
    if (event.kind() != TapEvent::Kind::modifiers) {
        // With a modifier held, as in Option plus a letter, its coming release must not count as a
        // tap, so the state stays dirty until everything is up.
        state_ = held_.isEmpty() ? State::idle() : State::dirty();
        return TapOutput::none;
    }
    if (event.keys() == held_)
        return TapOutput::none;
    held_ = event.keys();
    return modifiersChanged(held_, event.at());
}

TapOutput DoubleTapDetector::modifiersChanged(ModifierKeys keys, double t)
{
    const ModifierKeys target = keysOf(target_);
    if (!keys.without(target).isEmpty()) {
        state_ = State::dirty();
        return TapOutput::none;
    }
    const bool down = keys == target;
    using Kind = State::Kind;
    switch (state_.kind) {
    case Kind::idle:
        if (down)
            state_ = State::firstDown(t);
        break;
    case Kind::firstDown:
        if (!down)
            state_ = within(t - state_.start, maxHold) ? State::firstUp(state_.start) : State::idle();
        break;
    case Kind::firstUp:
        if (down)
            state_ = within(t - state_.start, window) ? State::secondDown(state_.start, t) : State::firstDown(t);
        break;
    case Kind::secondDown:
        if (!down) {
            // Presses at 0 and 0.20 with a release at 0.30 fire; a release at 0.40 exceeds the
            // window and starts over.
            if (within(t - state_.pressed, maxHold) && t - state_.start <= window) {
                state_ = State::burst(t, false);
                return TapOutput::fire;
            }
            state_ = State::idle();
        }
        break;
    case Kind::burst:
        // After a release at 0.30, a press at 0.60 is absorbed, and its own release restarts the
        // window; a press at 0.70 begins a new first tap.
        if (down && !state_.held)
            state_ = within(t - state_.lastRelease, window) ? State::burst(state_.lastRelease, true)
                                                            : State::firstDown(t);
        else if (!down && state_.held)
            state_ = State::burst(t, false);
        break;
    case Kind::dirty:
        if (!down)
            state_ = State::idle();
        break;
    }
    return TapOutput::none;
}

} // namespace mendra
