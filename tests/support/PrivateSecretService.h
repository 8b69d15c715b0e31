#pragma once
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace mendra::testing {

// A session bus of our own (no service activation, so nothing starts behind our back) and, once asked for,
// a gnome-keyring-daemon serving secrets on it, unlocked with a throw-away password, its files in a temporary
// folder. Nothing touches the user's keyring. Set up, it points this process's DBUS_SESSION_BUS_ADDRESS at the
// bus, so libsecret here and every process started from here find it. Over the session bus already there (the
// X session rig's, which the accessibility bus is found through) only the keyring is ours.
class PrivateSecretService : public ::testing::Environment {
public:
    enum class Bus { own, current };
    explicit PrivateSecretService(Bus bus = Bus::own) : busKind_(bus) {}

    // Why the bus or the daemon cannot run here; empty when they can.
    const QString& unavailable() const { return unavailable_; }
    const QString& address() const { return address_; }

    // Starts the keyring daemon once; false (with unavailable() set) when it cannot start.
    bool startKeyring();

    QDBusConnection connection() const;
    bool servesSecrets() const;

    // The object paths of the items whose attributes include `attributes`, locked or not.
    QList<QDBusObjectPath> items(const QMap<QString, QString>& attributes) const;
    bool lockAll() const;

    // Run while the application object lives: starting and ending the processes needs it.
    void SetUp() override;
    void TearDown() override;

private:
    static QDBusMessage serviceCall(const QString& method);

    const Bus busKind_;
    QTemporaryDir dir_;
    std::unique_ptr<QProcess> bus_;
    std::unique_ptr<QProcess> keyring_;
    QString address_;
    QString unavailable_;
};

} // namespace mendra::testing
