#pragma once
#include "keyboard/X11KeyCodes.h"

#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QSocketNotifier;
typedef struct _XDisplay Display;
typedef union _XEvent XEvent;

namespace mendra {

class X11Display;

// A private X display connection whose events are read on the GUI thread through a socket notifier. Qt's own
// connection is never touched. Grabs made here last until they are released or the connection closes.
class X11Connection final : public QObject {
    Q_OBJECT
public:
    // Nothing when the display cannot be opened; `whyNot` then says so.
    static std::unique_ptr<X11Connection> open(QString* whyNot = nullptr);
    ~X11Connection() override;

    Display* display() const;
    const X11Display& x11Display() const { return *x11Display_; }
    unsigned long root() const { return root_; }

    // Every event read from the server, in the server's order. The handler may be replaced or cleared from inside.
    void setEventHandler(std::function<void(XEvent&)> handler) { handler_ = std::move(handler); }
    // Reads what has come. Called by the notifier, and after round trips that may have queued events unseen by it.
    void drain();
    // Whether the event handler is running now, so that the connection must not be destroyed.
    bool isDispatching() const { return dispatching_ > 0; }

    // A passive grab of the key with the modifiers, in the four variants of Caps Lock and Num Lock, which count for
    // nothing. Never one that freezes the keyboard: nobody's typing may wait for this program. The X error code
    // when the server refused any variant (BadAccess: another client holds one); nothing then stays grabbed.
    std::optional<unsigned char> grabKey(XKeyCode key, unsigned int modifiers, bool ownerEvents);
    void ungrabKey(XKeyCode key, unsigned int modifiers);
    // The mask that Num Lock sets, looked up in the keymap (Mod2 on most).
    unsigned int numLockMask();

    // The keys down now, one bit per keycode; and whether Caps Lock is locked.
    std::array<quint8, 32> keymap();
    bool capsLocked();

    void flush();

private:
    explicit X11Connection(std::unique_ptr<X11Display> display);
    void drainLater();

    std::unique_ptr<X11Display> x11Display_;
    Display* display_;
    unsigned long root_;
    QSocketNotifier* notifier_ = nullptr;
    std::function<void(XEvent&)> handler_;
    int dispatching_ = 0;
    std::optional<unsigned int> numLockMask_;
};

// Destroys a connection now, or once its event handler has returned when called from inside it.
void closeConnection(std::unique_ptr<X11Connection> connection);

} // namespace mendra
