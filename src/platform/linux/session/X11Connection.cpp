/*
 * Watches the socket of an X display and passes each queued event to one handler. Calls that wait
 * for the server's answer can move events from the socket into Xlib's queue, where the notifier
 * does not see them, so grabs and keyboard queries schedule another drain afterwards.
 */
#include "session/X11Connection.h"

#include "session/X11Display.h"
#include "session/X11ErrorTrap.h"

#include <QSocketNotifier>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace mendra {

std::unique_ptr<X11Connection> X11Connection::open(QString* whyNot)
{
    auto display = X11Display::open();
    if (!display) {
        if (whyNot)
            *whyNot = QStringLiteral("no X display can be opened");
        return nullptr;
    }
    return std::unique_ptr<X11Connection>(new X11Connection(std::move(display)));
}

X11Connection::X11Connection(std::unique_ptr<X11Display> display)
    : x11Display_(std::move(display)), display_(x11Display_->get()), root_(x11Display_->root())
{
    notifier_ = new QSocketNotifier(ConnectionNumber(display_), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &X11Connection::drain);
}

X11Connection::~X11Connection()
{
    // Before the display closes under it.
    delete notifier_;
}

Display* X11Connection::display() const
{
    return display_;
}

void closeConnection(std::unique_ptr<X11Connection> connection)
{
    if (!connection)
        return;
    connection->setEventHandler({});
    // Inside a handler, drain() still uses the object once the handler returns, so deletion waits
    // for the event loop. Otherwise the unique_ptr destroys it here.
    if (connection->isDispatching())
        connection.release()->deleteLater();
}

void X11Connection::drain()
{
    ++dispatching_;
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (handler_) {
            // A copy: the handler may replace itself.
            const auto handler = handler_;
            handler(event);
        }
    }
    --dispatching_;
}

void X11Connection::drainLater()
{
    QMetaObject::invokeMethod(this, &X11Connection::drain, Qt::QueuedConnection);
}

void X11Connection::flush()
{
    XFlush(display_);
}

unsigned int X11Connection::numLockMask()
{
    if (!numLockMask_) {
        const unsigned int mask = XkbKeysymToModifiers(display_, XK_Num_Lock);
        // Mod2 stands in when the keyboard map ties Num Lock to no modifier.
        numLockMask_ = mask ? mask : Mod2Mask;
    }
    return *numLockMask_;
}

std::optional<unsigned char> X11Connection::grabKey(XKeyCode key, unsigned int modifiers, bool ownerEvents)
{
    const unsigned int numLock = numLockMask();
    std::optional<unsigned char> error;
    {
        X11ErrorTrap trap(display_);
        // A grab matches the modifier state exactly, so it is repeated for each mix of Caps Lock
        // and Num Lock. Control (4) with Num Lock on Mod2 (16) gives 4, 6, 20 and 22.
        for (const unsigned int variant : {0U, unsigned(LockMask), numLock, LockMask | numLock})
            XGrabKey(display_, key.value, modifiers | variant, root_, ownerEvents ? True : False, GrabModeAsync,
                     GrabModeAsync);
        error = trap.sync();
        // One variant may be refused while others succeed; releasing all four leaves no partial
        // grab.
        if (error)
            ungrabKey(key, modifiers);
    }
    drainLater();
    return error;
}

void X11Connection::ungrabKey(XKeyCode key, unsigned int modifiers)
{
    const unsigned int numLock = numLockMask();
    for (const unsigned int variant : {0U, unsigned(LockMask), numLock, LockMask | numLock})
        XUngrabKey(display_, key.value, modifiers | variant, root_);
    XFlush(display_);
}

// One bit per key code, lowest bit first: code 38 is bit 6 of byte 4.
std::array<quint8, 32> X11Connection::keymap()
{
    char keys[32] = {};
    XQueryKeymap(display_, keys);
    drainLater();
    std::array<quint8, 32> map{};
    for (size_t i = 0; i < map.size(); ++i)
        map[i] = static_cast<quint8>(keys[i]);
    return map;
}

bool X11Connection::capsLocked()
{
    XkbStateRec state{};
    const bool ok = XkbGetState(display_, XkbUseCoreKbd, &state) == Success;
    drainLater();
    return ok && (state.locked_mods & LockMask);
}

} // namespace mendra
