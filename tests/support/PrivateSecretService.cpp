/*
 * Runs a D-Bus daemon and, on request, a gnome-keyring-daemon as child processes for tests, and
 * asks the secrets service on that bus about its items. SetUp has to come first: it creates both
 * process objects, makes the folders and settles address_, which startKeyring passes to the
 * keyring daemon and connection() dials. Steps that find the bus or the daemon cannot run leave a
 * reason in unavailable_, and startKeyring refuses to go on once there is one. TearDown closes the
 * shared connection and then ends the processes.
 */
#include "support/PrivateSecretService.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

namespace mendra::testing {

namespace {
// Qt keeps connections by name, so this one name lets connection() get the same connection again
// and lets TearDown close it.
const QString connectionName = QStringLiteral("mendra-test-private-bus");
const QString secretsName = QStringLiteral("org.freedesktop.secrets");
} // namespace

bool PrivateSecretService::startKeyring()
{
    if (keyring_->state() == QProcess::Running)
        return true;
    // A reason recorded by SetUp or by an earlier attempt is final, so a daemon that failed once
    // is not tried again.
    if (!unavailable_.isEmpty())
        return false;
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon"));
    if (daemon.isEmpty()) {
        unavailable_ = QStringLiteral("gnome-keyring-daemon is not installed");
        return false;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The three XDG folders are the ones SetUp made inside dir_, so SetUp must have got that far.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
    env.insert(QStringLiteral("HOME"), dir_.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir_.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.filePath(QStringLiteral("run")));
    env.remove(QStringLiteral("DISPLAY"));
    keyring_->setProcessEnvironment(env);
    // The daemon's error output goes straight to the test's own, where a failed start can be read.
    keyring_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // In the foreground the daemon stays this QProcess's child, so TearDown can end it. With
    // --unlock it reads the password from its standard input.
    keyring_->start(daemon, {QStringLiteral("--foreground"), QStringLiteral("--unlock"),
                            QStringLiteral("--components=secrets")});
    if (!keyring_->waitForStarted(5000)) {
        unavailable_ = QStringLiteral("gnome-keyring-daemon did not start: ") + keyring_->errorString();
        return false;
    }
    keyring_->write("throwaway-test-password"); // a non-empty password makes and unlocks the login keyring
    keyring_->waitForBytesWritten(5000);
    // The end of input marks the end of the password, so the channel has to be closed before the
    // daemon can go on. No newline is written, as it would count as part of the password.
    keyring_->closeWriteChannel();
    QElapsedTimer clock;
    clock.start();
    // The process runs before it owns its bus name, so the name is asked for every 50 ms, for up
    // to 15 seconds.
    while (clock.elapsed() < 15000 && keyring_->state() == QProcess::Running) {
        if (servesSecrets())
            return true;
        QThread::msleep(50);
    }
    if (keyring_->state() != QProcess::Running) {
        unavailable_ = QStringLiteral("gnome-keyring-daemon exited at start");
        return false;
    }
    return false; // running but never served secrets: a real failure, not a skip
}

// The first call opens the connection; later calls with the same name get the one already open,
// until TearDown disconnects it.
QDBusConnection PrivateSecretService::connection() const
{
    return QDBusConnection::connectToBus(address_, connectionName);
}

// Asks the bus itself whether the name has an owner, so no secrets call is made. An error reply
// converts to false. The bus must be reachable, since interface() has no object to give without a
// connection.
bool PrivateSecretService::servesSecrets() const
{
    return connection().interface()->isServiceRegistered(secretsName);
}

// SearchItems answers with two lists, the unlocked and the locked matches, which are joined in
// that order: two unlocked and one locked give three paths. An error or a reply of another size
// gives an empty list, the same as no match.
QList<QDBusObjectPath> PrivateSecretService::items(const QMap<QString, QString>& attributes) const
{
    const QDBusMessage reply = connection().call(serviceCall(QStringLiteral("SearchItems"))
                                                 << QVariant::fromValue(attributes));
    QList<QDBusObjectPath> paths;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 2)
        return paths;
    // Each list arrives still marshalled in a QDBusArgument and has to be read out with
    // qdbus_cast.
    for (const QVariant& part : reply.arguments())
        paths += qdbus_cast<QList<QDBusObjectPath>>(part.value<QDBusArgument>());
    return paths;
}

// Asks for the collection behind the default alias to be locked. True means that the service
// replied without an error; the contents of the reply are not examined.
bool PrivateSecretService::lockAll() const
{
    const QDBusMessage reply = connection().call(
        serviceCall(QStringLiteral("Lock"))
        << QVariant::fromValue(QList<QDBusObjectPath>{
               QDBusObjectPath(QStringLiteral("/org/freedesktop/secrets/aliases/default"))}));
    return reply.type() == QDBusMessage::ReplyMessage;
}

// Only builds the message. The callers append the arguments with << and send it over connection().
QDBusMessage PrivateSecretService::serviceCall(const QString& method)
{
    return QDBusMessage::createMethodCall(secretsName, QStringLiteral("/org/freedesktop/secrets"),
                                          QStringLiteral("org.freedesktop.Secret.Service"), method);
}

void PrivateSecretService::TearDown()
{
    // The connection goes first, while its bus still runs.
    QDBusConnection::disconnectFromBus(connectionName);
    // The keyring is a client of the bus, so it ends before it. The pointers are null when SetUp
    // never ran, and bus_ was never started for Bus::current, so the session's own bus is left
    // alone.
    for (QProcess* p : {keyring_.get(), bus_.get()}) {
        if (!p || p->state() == QProcess::NotRunning)
            continue;
        p->terminate();
        // A process that ignores the polite request for 3 seconds is killed, then waited for again
        // so that it is reaped.
        if (!p->waitForFinished(3000)) {
            p->kill();
            p->waitForFinished(3000);
        }
    }
    keyring_.reset();
    bus_.reset();
}

void PrivateSecretService::SetUp()
{
    bus_ = std::make_unique<QProcess>();
    keyring_ = std::make_unique<QProcess>();
    // Without this registration items() could not send its attribute map as a D-Bus argument.
    qDBusRegisterMetaType<QMap<QString, QString>>();
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty() || !dir_.isValid()) {
        unavailable_ = QStringLiteral("dbus-daemon is not installed");
        return;
    }
    for (const char* sub : {"data", "config", "run"})
        QDir(dir_.path()).mkpath(QString::fromLatin1(sub));
    // The XDG rules want the runtime folder to be open to its owner alone.
    QFile::setPermissions(dir_.filePath(QStringLiteral("run")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Both processes exist by now, so startKeyring works over the borrowed bus too; bus_ just
    // stays unstarted.
    if (busKind_ == Bus::current) {
        address_ = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
        if (address_.isEmpty())
            unavailable_ = QStringLiteral("there is no session bus");
        return;
    }
    QFile config(dir_.filePath(QStringLiteral("bus.conf")));
    config.open(QIODevice::WriteOnly);
    // The only value filled in is the folder. With unix:dir the daemon picks the socket's name in
    // it, so the address is known only once the daemon prints it.
    config.write(QStringLiteral(R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)")
                     .arg(dir_.path())
                     .toUtf8());
    // Closing flushes the text to disk before the daemon reads it.
    config.close();
    bus_->setProcessChannelMode(QProcess::SeparateChannels);
    // With --nofork the daemon stays this QProcess's child, and --print-address=1 sends its
    // address to the standard output read below.
    bus_->start(daemon, {QStringLiteral("--config-file=") + config.fileName(), QStringLiteral("--nofork"),
                        QStringLiteral("--print-address=1")});
    QByteArray out;
    // The address may come in pieces, so reading goes on until the newline. Each wait lasts up to
    // 5 seconds and fails early if the process ends.
    while (!out.contains('\n') && bus_->waitForReadyRead(5000))
        out += bus_->readAllStandardOutput();
    address_ = QString::fromUtf8(out.trimmed());
    if (address_.isEmpty()) {
        unavailable_ = QStringLiteral("dbus-daemon did not start");
        return;
    }
    // Reached only for a bus started here; with Bus::current the variable already holds the
    // address.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address_.toUtf8());
}

} // namespace mendra::testing
