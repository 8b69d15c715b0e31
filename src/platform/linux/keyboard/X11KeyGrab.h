#pragma once
#include "keyboard/X11KeyCodes.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace mendra {

// Passive grabs of keys that never hold the desktop's keyboard. A passive grab makes the server hand the whole
// keyboard to its client from the grabbed press until the key comes up; here the grabs are asynchronous (nothing
// is ever frozen) and live on an X connection of their own, served by a thread of their own that ends each
// keyboard grab the moment its press arrives. So keys typed meanwhile go on to the focused window however busy
// the GUI thread is, and a stopped process holds nothing longer than the grabbed key is down.
//
// A key is grabbed bare (with its Caps Lock and Num Lock variants), so Shift, Control, Alt or Super with it reach
// the application as usual. Once its press came, the key does not repeat until it is released: each repeat would
// be a press that starts the grab again and takes the keyboard, with every key typed in that moment (a Ctrl+C of
// the user's, or of a fix), from the application; so there are no repeats to swallow, under any modifier. Its
// repeat is given back at the release, or when this goes (a press still queued then cannot stop it again); one
// taken by a connection that ended before it could give it back (a process killed, a connection broken while the
// key was down) is given back by the next grab opened on the display once the key is up, or at the key's next
// release if that grab has the key too. When the keyboard mapping moves Num Lock to another modifier, the grabs
// follow.
//
// Presses (repeats included) and releases of the grabbed keys, a lost connection and a regrab after a mapping
// change reach `onEvent` on the GUI thread, in the server's order; nothing is delivered once this is gone.
class X11KeyGrab final : public QObject {
    Q_OBJECT
public:
    struct Event {
        enum class Kind {
            press,    // `key` went down (or repeated) with the core modifier `state`
            release,  // `key` came up
            lost,     // the connection broke: every grab is gone
            regrabbed // the mapping changed and the grabs were made again; `ok` tells whether all took
        };
        Kind kind = Kind::press;
        XKeyCode key{0};
        unsigned int state = 0;
        quint32 time = 0;    // server milliseconds
        double lateness = 0; // press: seconds between the press and its reading here
        bool ok = true;      // regrabbed
    };

    // Nothing without an X display, or when the server lacks XInput 2.2 or XKB; `whyNot` then says so.
    static std::unique_ptr<X11KeyGrab> open(QString* whyNot = nullptr);
    ~X11KeyGrab() override;
    X11KeyGrab(const X11KeyGrab&) = delete;
    X11KeyGrab& operator=(const X11KeyGrab&) = delete;

    // Grabs every key, all or nothing: the X error code of the first refusal (BadAccess when another client holds
    // one of them), and then none of them stays grabbed.
    std::optional<quint8> grab(const QList<XKeyCode>& keys);

    std::function<void(const Event&)> onEvent;

    // An X resource of this connection, by which another client can end it (XKillClient), as a session does.
    quint32 resource() const;

private:
    struct Worker;
    explicit X11KeyGrab(std::unique_ptr<Worker> worker);
    void deliver(const Event& event);

    std::unique_ptr<Worker> worker_;
};

} // namespace mendra
