#pragma once
#include "keyboard/HeldKeys.h"
#include "keyboard/X11EventClock.h"
#include "keyboard/X11RawInput.h"

#include "triggers/Trigger.h"

#include <QString>

#include <functional>
#include <memory>

typedef union _XEvent XEvent;

namespace mendra {

class SyntheticKeyLedger;
class X11Connection;

// The keyboard and pointer of the whole desktop as the key detectors see them: raw XInput events on a private
// connection, whichever window has the focus, turned into changes of the modifier flags, key downs and ups and
// clicks, in virtual key codes, with the events' own times in seconds. Key events the program posted itself, as
// its ledger tells, change what is held but are never reported. GUI thread only.
class X11KeyWatch {
public:
    struct Change {
        enum class Type { flags, keyDown, keyUp, mouseDown };
        Type type = Type::flags;
        double t = 0;
        quint16 code = 0;
        EventFlags flags = 0;
        int source = 0; // the XInput device the event came from
        XKeyCode key{0};       // the key as the server numbers it; 0 for a click
        quint32 serverMs = 0;  // the event's own time on the server, as core events carry it
    };

    // The ledger, shared with the program's key strokers, may be absent and must outlive the watch.
    explicit X11KeyWatch(SyntheticKeyLedger* ledger = nullptr);
    ~X11KeyWatch();
    X11KeyWatch(const X11KeyWatch&) = delete;
    X11KeyWatch& operator=(const X11KeyWatch&) = delete;

    // Opens the connection, unless it is open; false with the reason when it cannot listen.
    bool listen(QString* whyNot = nullptr);
    void close();
    bool isListening() const { return connection_ != nullptr; }
    // The listening connection; null while not listening.
    X11Connection* connection() const { return connection_.get(); }
    // Key codes are those of keys in this position on a keyboard of this family.
    void setLayout(KeyboardFamily layout) { layout_ = layout; }
    X11EventClock& clock() { return clock_; }
    const X11EventClock& clock() const { return clock_; }

    std::function<void(const Change&)> onChange;

private:
    void receive(XEvent& event);
    void keyChanged(const X11InputEvent& input, double at);

    SyntheticKeyLedger* ledger_;
    std::unique_ptr<X11Connection> connection_;
    int opcode_ = 0;
    KeyboardFamily layout_ = KeyboardFamily::ansi;
    HeldKeys held_;
    X11EventClock clock_;
};

} // namespace mendra
