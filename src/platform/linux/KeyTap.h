#pragma once
#include "X11KeyCodes.h"
#include "X11RawInput.h"

#include "triggers/KeyTrigger.h"
#include "triggers/KeyTriggerGate.h"
#include "triggers/Trigger.h"

#include <QList>
#include <QObject>
#include <QSet>

#include <functional>
#include <optional>

namespace mendra {

class X11Connection;

// Swallows the key of a press trigger so that the front application never sees it, and fires once per press.
//
// The key is grabbed on the root window, without modifiers (Caps Lock and Num Lock aside), in the mode that
// freezes the keyboard at each press until the gate has decided. A press with Shift, Control, Alt or Super is not
// grabbed and reaches the application as it is. After a fire the keyboard stays held one event at a time: the
// key's repeats and its release are swallowed, and the first other key event is handed back to the server,
// which releases the grab, so our own synthetic Ctrl+C and Ctrl+V reach the application while the key is still
// down. From then on repeats of the key are caught under any modifiers until it is released.
//
// The family it is started with stays: X11 keeps one keyboard model, where the family comes from, for the whole
// session, so a second keyboard of another family is not followed key by key.
class KeyTap {
public:
    explicit KeyTap(std::function<void()> onFire);
    ~KeyTap();
    KeyTap(const KeyTap&) = delete;
    KeyTap& operator=(const KeyTap&) = delete;

    // False when the key has no position on the keyboard or another client holds it.
    bool start(X11Connection& connection, quint16 keyCode, KeyboardFamily family, QSet<quint16> aliases);
    void stop();
    bool isRunning() const { return connection_ != nullptr; }

    // Every input event of the connection the tap was started on.
    void handle(const X11InputEvent& event);

    // What the gate is told, for recording: a key down (with its flags and whether it repeats) or a key up, and
    // the gate's answer.
    struct GateInput {
        bool down;
        quint16 code;
        EventFlags flags;
        bool isRepeat;
        quint32 time;
        KeyTriggerDecision decision;
    };
    void setGateObserver(std::function<void(const GateInput&)> observer) { observer_ = std::move(observer); }

    const KeyTriggerGate& gate() const { return gate_; }
    const QSet<quint16>& aliases() const { return aliases_; }
    quint16 keyCode() const { return keyCode_; }
    KeyboardFamily family() const { return family_; }

private:
    bool grabbed(XKeyCode key) const { return keys_.contains(key); }
    std::optional<quint16> codeOf(XKeyCode key) const;
    KeyTriggerDecision keyDown(const X11InputEvent& event);
    void pressWhileFree(const X11InputEvent& event);
    void eventWhileHolding(const X11InputEvent& event);
    // A release of a key seen raw, or through the grab while the keyboard is held.
    void released(const X11InputEvent& event);
    void hold(XKeyCode key);
    void replay();
    void catchRepeatsUnderModifiers(XKeyCode key);
    void dropRepeatCatch();

    std::function<void()> onFire_;
    QObject context_; // pending fires die with the tap
    X11Connection* connection_ = nullptr;
    KeyTriggerGate gate_{KeyTrigger::isoSectionKeyCode, {}};
    QSet<quint16> aliases_;
    KeyboardFamily family_ = KeyboardFamily::iso;
    quint16 keyCode_ = KeyTrigger::isoSectionKeyCode;
    QList<XKeyCode> keys_;
    // The key whose press the keyboard is held for after a fire or a swallow.
    std::optional<XKeyCode> holding_;
    // Keys whose press came through a grab and that have not been released since: a grabbed press of one of them
    // is a repeat.
    QList<XKeyCode> pressed_;
    // The key grabbed under any modifiers while it is down after the hold ended.
    std::optional<XKeyCode> repeatCatch_;
    std::function<void(const GateInput&)> observer_;
};

} // namespace mendra
