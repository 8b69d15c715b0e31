/*
 * Grabs the X keys that stand for a trigger key and runs their presses and releases through a gate
 * that decides when to fire. start() turns key codes into X keys and grabs them on a new
 * connection, whose events come back through received(). Fires and re-establishments are queued on
 * context_, so they run after the event's delivery has returned and are dropped when the tap is
 * destroyed.
 */
#include "keyboard/KeyTap.h"

#include "keyboard/X11KeyCodes.h"

namespace mendra {

KeyTap::KeyTap(std::function<void()> onFire, Logger log) : onFire_(std::move(onFire)), log_(log) {}

KeyTap::~KeyTap()
{
    stop();
}

bool KeyTap::start(quint16 keyCode, KeyboardFamily family, QSet<quint16> aliases)
{
    stop();
    // The new number makes re-establishments still queued from the previous start do nothing.
    ++starts_;
    keyCode_ = keyCode;
    aliases_ = aliases;
    gate_ = KeyTriggerGate(keyCode, aliases);
    family_ = family;

    QList<quint16> codes{keyCode};
    codes.append(aliases.values());
    // An alias may map to a key already listed; each key is grabbed once.
    for (const quint16 code : codes)
        for (const XKeyCode key : X11KeyCodes::xKeyCodes(VirtualKeyCode(code), family))
            if (!keys_.contains(key))
                keys_.append(key);
    if (keys_.isEmpty())
        return false;
    return grabKeys();
}

bool KeyTap::grabKeys()
{
    auto grab = X11KeyGrab::open();
    hadSource_ = grab != nullptr;
    // A result from grab() means failure: the new connection is dropped here, with grab_ left
    // null.
    if (!grab || grab->grab(keys_))
        return false;
    grab->onEvent = [this](const X11KeyGrab::Event& event) { received(event); };
    grab_ = std::move(grab);
    return true;
}

void KeyTap::stop()
{
    // Closing the connection ends its grabs.
    grab_.reset();
    keys_.clear();
    pressed_.clear();
    gate_.reset();
}

std::optional<quint16> KeyTap::codeOf(XKeyCode key) const
{
    const auto code = X11KeyCodes::virtualKeyCode(key, family_);
    return code ? std::optional<quint16>(code->value) : std::nullopt;
}

void KeyTap::received(const X11KeyGrab::Event& event)
{
    switch (event.kind) {
    case X11KeyGrab::Event::Kind::press:
        keyDown(event);
        return;
    case X11KeyGrab::Event::Kind::release:
        keyUp(event);
        return;
    case X11KeyGrab::Event::Kind::lost:
    case X11KeyGrab::Event::Kind::regrabbed: {
        const bool regrabbed = event.kind == X11KeyGrab::Event::Kind::regrabbed && event.ok;
        // Not from inside the grab's own delivery: a new connection may take its place.
        QMetaObject::invokeMethod(
            &context_,
            [this, regrabbed, started = starts_] {
                if (started == starts_)
                    reestablish(regrabbed);
            },
            Qt::QueuedConnection);
        return;
    }
    }
}

void KeyTap::keyDown(const X11KeyGrab::Event& event)
{
    const auto code = codeOf(event.key);
    if (!code)
        return;
    // Core repeats come without releases on the grab's connection: a press of a key still down since its last
    // press is a repeat.
    const bool isRepeat = pressed_.contains(event.key);
    if (!isRepeat)
        pressed_.append(event.key);
    const EventFlags flags = X11KeyCodes::eventFlags(event.state);
    const KeyTriggerDecision decision = gate_.keyDown(*code, flags, isRepeat);
    // The observer also hears of presses that do not fire, stale ones included.
    if (observer_)
        observer_({true, *code, flags, isRepeat, event.time, decision});
    if (decision != KeyTriggerDecision::fire)
        return;
    // A lateness of exactly 1.0 s still fires; 1.2 s is logged and dropped, though the gate has
    // already seen the press.
    if (event.lateness > staleAfter) {
        log_.log(QStringLiteral("key trigger: a press read %1 s after it came fixes nothing")
                     .arg(event.lateness, 0, 'f', 1));
        return;
    }
    QMetaObject::invokeMethod(
        &context_,
        [this] {
            if (onFire_)
                onFire_();
        },
        Qt::QueuedConnection);
}

void KeyTap::keyUp(const X11KeyGrab::Event& event)
{
    pressed_.removeAll(event.key);
    const auto code = codeOf(event.key);
    if (!code)
        return;
    const KeyTriggerDecision decision = gate_.keyUp(*code);
    if (observer_)
        observer_({false, *code, 0, false, event.time, decision});
}

void KeyTap::reestablish(bool regrabbed)
{
    // A stop() without a new start leaves starts_ as it was, so a queued call can still arrive
    // here.
    if (!grab_)
        return;
    // Releases may have been lost meanwhile.
    gate_.reset();
    pressed_.clear();
    bool reenabled = regrabbed;
    if (!reenabled) {
        // The old connection has to close first: its grabs would stand in the way of the new ones.
        grab_.reset();
        reenabled = grabKeys();
    }
    if (onReenable)
        onReenable(reenabled);
}

} // namespace mendra
