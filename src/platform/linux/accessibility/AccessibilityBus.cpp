/*
 * Finds the address of the accessibility bus and reads or sets its switch through blocking calls
 * on the session bus. The methods share one helper that turns a missing connection, an error or a
 * timeout into an empty optional, so they have a single kind of failure to handle. No answer is
 * cached here.
 */
#include "accessibility/AccessibilityBus.h"

#include "session/X11Display.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

namespace mendra {

namespace {

const QString service = QStringLiteral("org.a11y.Bus");
const QString path = QStringLiteral("/org/a11y/bus");
const QString properties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString status = QStringLiteral("org.a11y.Status");

std::optional<QDBusMessage> call(const QDBusMessage& message, int timeoutMs)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return std::nullopt;
    // QDBus::Block waits without running an event loop. A timeout comes back as an error message,
    // so the type test below covers it too.
    QDBusMessage reply = bus.call(message, QDBus::Block, timeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage)
        return std::nullopt;
    return reply;
}

} // namespace

std::optional<QString> AccessibilityBus::address() const
{
    if (const QString fromEnvironment = qEnvironmentVariable("AT_SPI_BUS_ADDRESS"); !fromEnvironment.isEmpty())
        return fromEnvironment;
    if (display_) {
        const auto onRoot = display_->property(display_->root(), "AT_SPI_BUS");
        // Only a non-empty property of 8-bit items is taken as an address; otherwise the session
        // bus is asked.
        if (onRoot && onRoot->format == 8 && !onRoot->data.isEmpty())
            return QString::fromUtf8(onRoot->data);
    }
    const auto reply = call(QDBusMessage::createMethodCall(service, path, service, QStringLiteral("GetAddress")),
                            timeoutMs_);
    if (!reply || reply->arguments().isEmpty())
        return std::nullopt;
    const QString answer = reply->arguments().constFirst().toString();
    return answer.isEmpty() ? std::nullopt : std::optional(answer);
}

std::optional<bool> AccessibilityBus::isEnabled() const
{
    QDBusMessage get = QDBusMessage::createMethodCall(service, path, properties, QStringLiteral("Get"));
    get << status << QStringLiteral("IsEnabled");
    const auto reply = call(get, timeoutMs_);
    if (!reply || reply->arguments().isEmpty())
        return std::nullopt;
    // Get wraps its result in a variant, which must be opened before the type test. A value that
    // is not a boolean reads as unknown, not as false.
    const QVariant value = reply->arguments().constFirst().value<QDBusVariant>().variant();
    if (value.typeId() != QMetaType::Bool)
        return std::nullopt;
    return value.toBool();
}

bool AccessibilityBus::setEnabled(bool enabled) const
{
    QDBusMessage set = QDBusMessage::createMethodCall(service, path, properties, QStringLiteral("Set"));
    // Set declares its third argument as a variant, so a bare boolean would not match its
    // signature.
    set << status << QStringLiteral("IsEnabled") << QVariant::fromValue(QDBusVariant(enabled));
    // An empty method reply is enough for success; the new value is not read back.
    return call(set, timeoutMs_).has_value();
}

} // namespace mendra
