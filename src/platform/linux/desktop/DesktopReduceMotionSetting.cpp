/*
 * Answers whether animations should be reduced by asking two sources in turn. The settings portal
 * comes first, and its answer is final when it gives a boolean; otherwise the KDE configuration
 * file is read. Each helper returns nothing when its source is silent or unreadable, which is what
 * lets the next one be tried. Nothing is cached, so each call reads the current setting.
 */
#include "desktop/DesktopReduceMotionSetting.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QSettings>
#include <QStandardPaths>

namespace mendra {

namespace {

QVariant unwrapped(QVariant value)
{
    // The portal answers a variant holding a variant.
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

std::optional<bool> portalAnimationsEnabled()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a bus there is no portal to ask, and the KDE file gets its turn.
    if (!bus.isConnected())
        return std::nullopt;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("Read"));
    call << QStringLiteral("org.gnome.desktop.interface") << QStringLiteral("enable-animations");
    // Read while a pill is about to show: never wait long for a missing portal.
    const QDBusMessage reply = bus.call(call, QDBus::Block, 250);
    // A timeout or a missing service comes back as an error message, not as a reply, and ends here
    // too.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    const QVariant value = unwrapped(reply.arguments().constFirst());
    // A value of another type is treated as no answer rather than converted to a guess.
    if (value.userType() != QMetaType::Bool)
        return std::nullopt;
    return value.toBool();
}

std::optional<bool> kdeAnimationsOff(const QString& path)
{
    QSettings kde(path, QSettings::IniFormat);
    const QVariant factor = kde.value(QStringLiteral("KDE/AnimationDurationFactor"));
    if (!factor.isValid())
        return std::nullopt;
    bool ok = false;
    const double value = factor.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    // A factor of 0 gives true and 0.5 gives false; text that is no number has already returned
    // nothing.
    return value == 0.0;
}

} // namespace

DesktopReduceMotionSetting::DesktopReduceMotionSetting(std::optional<QString> kdeGlobals)
    : kdeGlobals_(std::move(kdeGlobals))
{
}

bool DesktopReduceMotionSetting::reduceMotion() const
{
    // The portal says whether animations are on, so its answer is inverted.
    if (const auto enabled = portalAnimationsEnabled())
        return !*enabled;
    const QString path = kdeGlobals_.value_or(
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/kdeglobals"));
    return kdeAnimationsOff(path).value_or(false);
}

} // namespace mendra
