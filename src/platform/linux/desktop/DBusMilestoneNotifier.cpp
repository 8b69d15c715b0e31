/*
 * Talks to the session bus notification service asynchronously: requestPermission() asks for the
 * server's information to learn whether a service answers, and post() sends one notice. Both hand
 * their pending call to whenAnswered(), which runs the handler later from the event loop, where
 * the outcome is logged or remembered and the matching signal is emitted. The ids the service
 * returns are kept in shown_, which is how a later post() finds the notice it replaces.
 */
#include "desktop/DBusMilestoneNotifier.h"

#include "shell/Brand.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QTimer>
#include <QVariantMap>

namespace mendra {

namespace {
// An int on purpose: the service matches argument types, and expire_timeout is a signed 32-bit
// value.
constexpr int serverDefaultTimeout = -1; // expire_timeout: the service decides

QString describe(const QDBusError& error)
{
    return error.message().isEmpty() ? error.name() : error.name() + QStringLiteral(": ") + error.message();
}
} // namespace

DBusMilestoneNotifier::DBusMilestoneNotifier(const Logger& installLog, QDBusConnection bus, QObject* parent)
    : QObject(parent), log_(installLog), bus_(std::move(bus))
{
}

void DBusMilestoneNotifier::whenAnswered(const QDBusPendingCall& call,
                                         std::function<void(const QDBusPendingCall&)> handle)
{
    // A call that could not even be sent (no bus) is finished already and no watcher would ever fire.
    if (call.isFinished()) {
        // The zero timer lets the caller return before the handler runs, just as with a real
        // answer. With this object as context, the handler is dropped if the object is destroyed
        // first.
        QTimer::singleShot(0, this, [call, handle = std::move(handle)] { handle(call); });
        return;
    }
    auto* watcher = new QDBusPendingCallWatcher(call, this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [handle = std::move(handle)](QDBusPendingCallWatcher* w) {
                // deleteLater() only schedules the deletion, so the watcher can still be read by
                // the handler on the next line.
                w->deleteLater();
                handle(*w);
            });
}

void DBusMilestoneNotifier::requestPermission()
{
    const QDBusMessage call
        = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("GetServerInformation"));
    whenAnswered(bus_.asyncCall(call), [this](const QDBusPendingCall& answer) {
        // The reply type also checks the signature: an answer that is not four strings counts as
        // an error.
        const QDBusPendingReply<QString, QString, QString, QString> reply = answer;
        const bool granted = !reply.isError();
        log_.log(permissionLine(granted, granted ? std::nullopt : std::optional(describe(reply.error()))));
        emit permissionAnswered(granted);
    });
}

void DBusMilestoneNotifier::post(const QString& text)
{
    const QString id = identifier(text);
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Notify"));
    // Order and types must match the Notify signature. An identifier not yet in shown_ sends 0,
    // which asks for a new notice; once the service has answered 7, the next post sends 7 and
    // replaces it.
    call << Brand::name                 // app_name
         << shown_.value(id, 0u)        // replaces_id
         << QString()                   // app_icon
         << Brand::name                 // summary
         << text                        // body
         << QStringList()               // actions
         << QVariantMap()               // hints
         << serverDefaultTimeout;       // expire_timeout
    whenAnswered(bus_.asyncCall(call), [this, id](const QDBusPendingCall& answer) {
        const QDBusPendingReply<uint> reply = answer;
        if (reply.isError()) {
            log_.error(QStringLiteral("milestone notification not shown: %1").arg(describe(reply.error())));
            emit postAnswered(id, false);
            return;
        }
        shown_.insert(id, reply.value());
        emit postAnswered(id, true);
    });
}

} // namespace mendra
