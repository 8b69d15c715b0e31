#pragma once
#include "keyboard/X11KeyGrab.h"

#include "support/Logger.h"
#include "triggers/KeyTrigger.h"
#include "triggers/KeyTriggerGate.h"
#include "triggers/Trigger.h"

#include <QList>
#include <QObject>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>

namespace mendra {

// Swallows the key of a press trigger so that the front application never sees its press, and fires once per
// press.
//
// The key is grabbed without modifiers (X11KeyGrab): a press with Shift, Control, Alt or Super is not grabbed and
// reaches the application as it is. The grab never holds the keyboard: it is asynchronous and ends the moment
// the press arrives, on a thread that does not wait for the GUI thread, so neither a busy GUI thread nor a
// stopped process freezes anyone's typing. The key's release goes on to the application (a release alone types
// nothing). A press read more than `staleAfter` after it happened (the process was stopped, say) is swallowed
// without a fix: the user has long gone on.
//
// When its connection breaks or a keyboard mapping change made it grab again, the tap re-establishes its grabs,
// forgets what was held (releases may have been lost meanwhile) and tells `onReenable` whether that took.
//
// The family it is started with stays: X11 keeps one keyboard model, where the family comes from, for the whole
// session, so a second keyboard of another family is not followed key by key.
class KeyTap {
public:
    static constexpr double staleAfter = 1.0;

    KeyTap(std::function<void()> onFire, Logger log);
    ~KeyTap();
    KeyTap(const KeyTap&) = delete;
    KeyTap& operator=(const KeyTap&) = delete;

    // False when the key has no position on the keyboard, the X connection cannot be had, or another client
    // holds the key.
    bool start(quint16 keyCode, KeyboardFamily family, QSet<quint16> aliases);
    void stop();
    bool isRunning() const { return grab_ != nullptr; }
    // Whether the last start got as far as a connection of its own.
    bool hadSource() const { return hadSource_; }

    // Told, on the GUI thread and never inside the tap's own event handling, whether a re-establishment took.
    std::function<void(bool reenabled)> onReenable;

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
    // The grab's connection, for tests that end it as a session would; null while stopped.
    const X11KeyGrab* grab() const { return grab_.get(); }

private:
    std::optional<quint16> codeOf(XKeyCode key) const;
    // Opens a connection and grabs every key on it; false when either failed.
    bool grabKeys();
    void received(const X11KeyGrab::Event& event);
    void keyDown(const X11KeyGrab::Event& event);
    void keyUp(const X11KeyGrab::Event& event);
    void reestablish(bool regrabbed);

    std::function<void()> onFire_;
    Logger log_;
    QObject context_; // pending fires and re-establishments die with the tap
    std::unique_ptr<X11KeyGrab> grab_;
    bool hadSource_ = false;
    int starts_ = 0; // a re-establishment asked for under an earlier start is moot
    KeyTriggerGate gate_{KeyTrigger::isoSectionKeyCode, {}};
    QSet<quint16> aliases_;
    KeyboardFamily family_ = KeyboardFamily::iso;
    quint16 keyCode_ = KeyTrigger::isoSectionKeyCode;
    QList<XKeyCode> keys_;
    // Keys whose press came and that have not been released since: a press of one of them is a repeat.
    QList<XKeyCode> pressed_;
    std::function<void(const GateInput&)> observer_;
};

} // namespace mendra
