/*
 * Tells whether a tray can be used, from a flag kept current by bus signals and, if that is unset,
 * from a question to the X server.
 */
#include "desktop/SystemTrayPresence.h"

#include "session/X11Display.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>

#include <X11/Xlib.h>

namespace mendra {

namespace {

const QString notifierWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");

} // namespace

SystemTrayPresence::SystemTrayPresence(const X11Display* display) : display_(display)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a bus, watcher_ stays null and the flag false, leaving only the X11 test.
    if (!bus.isConnected())
        return;
    watcher_ = std::make_unique<QDBusServiceWatcher>(notifierWatcher, bus,
                                                      QDBusServiceWatcher::WatchForOwnerChange);
    // Connected before the first query, so that a later change of owner is not missed. An empty
    // new owner means the service has gone.
    connect(watcher_.get(), &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& owner) { notifierWatcher_ = !owner.isEmpty(); });
    // Asked of the bus itself, once; from then on the watcher follows it.
    notifierWatcher_ = bus.interface() && bus.interface()->isServiceRegistered(notifierWatcher).value();
}

SystemTrayPresence::~SystemTrayPresence() = default;

bool SystemTrayPresence::available() const
{
    if (notifierWatcher_)
        return true;
    if (!display_)
        return false;
    Display* display = display_->get();
    // Each screen has its own selection: screen 0 gives _NET_SYSTEM_TRAY_S0.
    const QByteArray selection = "_NET_SYSTEM_TRAY_S" + QByteArray::number(DefaultScreen(display));
    return XGetSelectionOwner(display, XInternAtom(display, selection.constData(), False)) != None;
}

} // namespace mendra
