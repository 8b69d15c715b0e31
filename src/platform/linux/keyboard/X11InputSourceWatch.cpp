/*
 * Turns XKB events and changes of one root window property into a queued changed() signal. The
 * constructor stores the connection only after its setup is through, so after an early return
 * connection_ stays null and isWatching() is false. Both kinds of event end in note(), which
 * merges those that come before the signal is delivered.
 */
#include "keyboard/X11InputSourceWatch.h"

#include "session/X11Connection.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace mendra {

X11InputSourceWatch::X11InputSourceWatch(QObject* parent) : QObject(parent)
{
    auto connection = X11Connection::open(&problem_);
    if (!connection)
        return;
    Display* display = connection->display();
    int opcode = 0;
    int eventBase = 0;
    int errorBase = 0;
    int major = XkbMajorVersion;
    int minor = XkbMinorVersion;
    if (!XkbQueryExtension(display, &opcode, &eventBase, &errorBase, &major, &minor)) {
        problem_ = QStringLiteral("the X server has no XKB extension");
        return;
    }
    // The server assigns this number at run time and XKB events share it, so one comparison in the
    // handler covers keymap and group changes alike.
    xkbEventType_ = eventBase;
    // A locked group is a chosen layout; a group only shifted while a key is held is not.
    XkbSelectEvents(display, XkbUseCoreKbd, XkbNewKeyboardNotifyMask | XkbMapNotifyMask,
                    XkbNewKeyboardNotifyMask | XkbMapNotifyMask);
    XkbSelectEventDetails(display, XkbUseCoreKbd, XkbStateNotify, XkbAllStateComponentsMask, XkbGroupLockMask);
    // The keyboard model, which gives the layout family, is only written there.
    rulesNames_ = XInternAtom(display, "_XKB_RULES_NAMES", False);
    XSelectInput(display, connection->root(), PropertyChangeMask);
    connection->setEventHandler([this](XEvent& event) {
        if (event.type == xkbEventType_)
            note();
        else if (event.type == PropertyNotify && event.xproperty.atom == rulesNames_)
            note();
    });
    connection->flush();
    connection_ = std::move(connection);
}

X11InputSourceWatch::~X11InputSourceWatch()
{
    closeConnection(std::move(connection_));
}

void X11InputSourceWatch::note()
{
    if (pending_)
        return;
    pending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the signal, so a change noted while a slot runs queues another signal
            // instead of being swallowed.
            pending_ = false;
            emit changed();
        },
        Qt::QueuedConnection);
}

} // namespace mendra
