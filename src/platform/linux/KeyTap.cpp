#include "KeyTap.h"

#include "X11Connection.h"
#include "X11ErrorTrap.h"

#include <X11/Xlib.h>

namespace mendra {

KeyTap::KeyTap(std::function<void()> onFire) : onFire_(std::move(onFire)) {}

KeyTap::~KeyTap()
{
    stop();
}

bool KeyTap::start(X11Connection& connection, quint16 keyCode, KeyboardFamily family, QSet<quint16> aliases)
{
    stop();
    keyCode_ = keyCode;
    aliases_ = aliases;
    gate_ = KeyTriggerGate(keyCode, aliases);
    family_ = family;

    QList<XKeyCode> keys;
    QList<quint16> codes{keyCode};
    codes.append(aliases.values());
    for (const quint16 code : codes)
        for (const XKeyCode key : X11KeyCodes::xKeyCodes(VirtualKeyCode(code), family))
            if (!keys.contains(key))
                keys.append(key);
    if (keys.isEmpty())
        return false;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (connection.grabKey(keys[i], 0, false, true)) {
            for (qsizetype j = 0; j < i; ++j)
                connection.ungrabKey(keys[j], 0);
            return false;
        }
    }
    connection_ = &connection;
    keys_ = keys;
    return true;
}

void KeyTap::stop()
{
    if (connection_) {
        if (holding_)
            XUngrabKeyboard(connection_->display(), CurrentTime);
        if (repeatCatch_)
            XUngrabKey(connection_->display(), repeatCatch_->value, AnyModifier, connection_->root());
        for (const XKeyCode key : std::as_const(keys_))
            connection_->ungrabKey(key, 0);
        connection_->flush();
    }
    connection_ = nullptr;
    keys_.clear();
    holding_.reset();
    pressed_.clear();
    repeatCatch_.reset();
    gate_.reset();
}

std::optional<quint16> KeyTap::codeOf(XKeyCode key) const
{
    const auto code = X11KeyCodes::virtualKeyCode(key, family_);
    return code ? std::optional<quint16>(code->value) : std::nullopt;
}

void KeyTap::handle(const X11InputEvent& event)
{
    if (!connection_)
        return;
    switch (event.kind) {
    case X11InputEvent::Kind::keyRelease:
        released(event);
        break;
    case X11InputEvent::Kind::grabbedKeyPress:
    case X11InputEvent::Kind::grabbedKeyRelease:
        if (holding_)
            eventWhileHolding(event);
        else if (event.kind == X11InputEvent::Kind::grabbedKeyPress)
            pressWhileFree(event);
        break;
    case X11InputEvent::Kind::keyPress:
    case X11InputEvent::Kind::buttonPress:
        break;
    }
}

KeyTriggerDecision KeyTap::keyDown(const X11InputEvent& event)
{
    const auto code = codeOf(event.key);
    if (!code)
        return KeyTriggerDecision::passThrough;
    // Raw events carry no repeats, and core repeats come without releases on this connection: a grabbed press of
    // a key still down since its last grabbed press is a repeat.
    const bool isRepeat = pressed_.contains(event.key);
    if (!isRepeat)
        pressed_.append(event.key);
    const EventFlags flags = X11KeyCodes::eventFlags(event.state);
    const KeyTriggerDecision decision = gate_.keyDown(*code, flags, isRepeat);
    if (observer_)
        observer_({true, *code, flags, isRepeat, event.time, decision});
    if (decision == KeyTriggerDecision::fire)
        QMetaObject::invokeMethod(
            &context_,
            [this] {
                if (onFire_)
                    onFire_();
            },
            Qt::QueuedConnection);
    return decision;
}

void KeyTap::pressWhileFree(const X11InputEvent& event)
{
    if (keyDown(event) == KeyTriggerDecision::passThrough)
        replay();
    else
        hold(event.key);
}

void KeyTap::eventWhileHolding(const X11InputEvent& event)
{
    const bool press = event.kind == X11InputEvent::Kind::grabbedKeyPress;
    if (press && grabbed(event.key)) {
        if (keyDown(event) == KeyTriggerDecision::passThrough)
            replay();
        else
            hold(*holding_);
        return;
    }
    if (!press && event.key == *holding_) {
        // The release is ours, and it is the only word of it: the server sends no raw events to the client
        // that holds the keyboard. What the keyboard queued meanwhile goes on as if never held.
        XUngrabKeyboard(connection_->display(), CurrentTime);
        connection_->flush();
        holding_.reset();
        released(event);
        return;
    }
    if (!press && grabbed(event.key)) {
        hold(*holding_);
        released(event);
        return;
    }
    const XKeyCode held = *holding_;
    replay();
    if (pressed_.contains(held))
        catchRepeatsUnderModifiers(held);
}

void KeyTap::released(const X11InputEvent& event)
{
    pressed_.removeAll(event.key);
    if (const auto code = codeOf(event.key); code && grabbed(event.key)) {
        const KeyTriggerDecision decision = gate_.keyUp(*code);
        if (observer_)
            observer_({false, *code, 0, false, event.time, decision});
    }
    if (repeatCatch_ == event.key)
        dropRepeatCatch();
}

void KeyTap::hold(XKeyCode key)
{
    holding_ = key;
    // Lets exactly one more key event through to us, then the keyboard waits again.
    XAllowEvents(connection_->display(), SyncKeyboard, CurrentTime);
    connection_->flush();
}

void KeyTap::replay()
{
    holding_.reset();
    // The event goes on to the focused window as if it had never been grabbed, and the grab ends.
    XAllowEvents(connection_->display(), ReplayKeyboard, CurrentTime);
    connection_->flush();
}

void KeyTap::catchRepeatsUnderModifiers(XKeyCode key)
{
    if (repeatCatch_)
        return;
    // Another key ended the hold while the trigger key is still down; its repeats keep coming, now with whatever
    // modifier that key was, and must not reach the application. Best effort: another client may hold one of
    // these combinations.
    X11ErrorTrap trap(connection_->display());
    XGrabKey(connection_->display(), key.value, AnyModifier, connection_->root(), False, GrabModeAsync,
             GrabModeSync);
    if (!trap.sync())
        repeatCatch_ = key;
}

void KeyTap::dropRepeatCatch()
{
    const XKeyCode key = *repeatCatch_;
    repeatCatch_.reset();
    XUngrabKey(connection_->display(), key.value, AnyModifier, connection_->root());
    // That took the plain grab with it.
    connection_->grabKey(key, 0, false, true);
}

} // namespace mendra
