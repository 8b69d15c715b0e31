#include "accessibility/AtspiConnection.h"

#include "accessibility/AccessibilityBus.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <atspi/atspi.h>

namespace mendra {

namespace {

// libatspi's own defaults (800 ms, and 15 s while an application is young) would freeze the GUI thread.
int currentTimeoutMs = MessagingTimeout::boxReadMs;
int openScopes = 0;
bool instanceExists = false;

} // namespace

bool onGuiThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

MessagingTimeout::MessagingTimeout(int milliseconds) : previous_(currentTimeoutMs)
{
    // An inner scope may tighten the bound of an outer one, never loosen it.
    currentTimeoutMs = openScopes++ > 0 ? std::min(milliseconds, previous_) : milliseconds;
    atspi_set_timeout(currentTimeoutMs, currentTimeoutMs);
}

int MessagingTimeout::currentMs()
{
    return currentTimeoutMs;
}

MessagingTimeout::~MessagingTimeout()
{
    --openScopes;
    currentTimeoutMs = previous_;
    atspi_set_timeout(previous_, previous_);
}

AtspiConnection::AtspiConnection(const AccessibilityBus& bus) : bus_(bus)
{
    Q_ASSERT_X(!instanceExists, "AtspiConnection", "libatspi supports one connection per process");
    instanceExists = true;
}

AtspiConnection::~AtspiConnection()
{
    // libatspi does not come back cleanly from an exit while its objects live on: it stays initialised for
    // the process, and a later connection object takes it over.
    instanceExists = false;
}

bool AtspiConnection::isConnected() const
{
    return connection_ && dbus_connection_get_is_connected(static_cast<DBusConnection*>(connection_));
}

bool AtspiConnection::ensureConnected()
{
    if (!onGuiThread())
        return false;
    if (isConnected())
        return true;
    drop();
    if (!bus_.address())
        return false;
    atspi_set_timeout(currentTimeoutMs, currentTimeoutMs);
    const int started = atspi_init();
    if (started == 1 && atspi_get_a11y_bus()) {
        // Initialised by an earlier connection object of this process.
    } else if (started != 0) {
        // A failed start leaves libatspi marked as started with no bus; only an exit lets a later try connect.
        atspi_exit();
        return false;
    }
    connection_ = atspi_get_a11y_bus();
    if (!connection_) {
        atspi_exit();
        return false;
    }
    ++generation_;
    // libatspi delivers events and replies through the default GLib main context. Qt's event loop runs that
    // context when it is built on GLib, as it is on Linux desktops; otherwise it is pumped here.
    auto* dispatcher = QAbstractEventDispatcher::instance();
    if (!glibPump_ && !(dispatcher && dispatcher->inherits("QEventDispatcherGlib"))) {
        glibPump_ = std::make_unique<QTimer>();
        glibPump_->setInterval(10);
        QObject::connect(glibPump_.get(), &QTimer::timeout, [] {
            while (g_main_context_iteration(nullptr, FALSE)) {
            }
        });
        glibPump_->start();
    }
    return true;
}

void AtspiConnection::drop()
{
    if (!connection_)
        return;
    connection_ = nullptr;
    glibPump_.reset();
    atspi_exit();
}

} // namespace mendra
