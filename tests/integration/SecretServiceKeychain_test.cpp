// The keychain on a real Secret Service: gnome-keyring on a private D-Bus session bus that this test starts,
// unlocked with a throw-away password, its files in a temporary folder. Nothing touches the user's keyring.
#include "SecretServiceKeychainBackend.h"
#include "fakes/FakeFixClient.h"
#include "fix/HTTPFixClient.h"
#include "fix/Keychain.h"
#include "support/LocalFixService.h"

#include <gtest/gtest.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

using namespace std::chrono_literals;

namespace mendra {
namespace {

using Load = Result<std::optional<QString>, KeychainError>;

// A session bus of our own (no service activation, so nothing starts behind our back) and, once asked for,
// a gnome-keyring-daemon serving secrets on it.
class PrivateSecretService : public ::testing::Environment {
public:
    static PrivateSecretService& get() { return *instance; }
    static PrivateSecretService* instance;

    // Why the bus or the daemon cannot run here; empty when they can.
    const QString& unavailable() const { return unavailable_; }
    const QString& address() const { return address_; }

    // Starts the keyring daemon once; false (with unavailable() set) when it cannot start.
    bool startKeyring()
    {
        if (keyring_->state() == QProcess::Running)
            return true;
        if (!unavailable_.isEmpty())
            return false;
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon"));
        if (daemon.isEmpty()) {
            unavailable_ = QStringLiteral("gnome-keyring-daemon is not installed");
            return false;
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
        env.insert(QStringLiteral("HOME"), dir_.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), dir_.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.filePath(QStringLiteral("run")));
        env.remove(QStringLiteral("DISPLAY"));
        keyring_->setProcessEnvironment(env);
        keyring_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        keyring_->start(daemon, {QStringLiteral("--foreground"), QStringLiteral("--unlock"),
                                QStringLiteral("--components=secrets")});
        if (!keyring_->waitForStarted(5000)) {
            unavailable_ = QStringLiteral("gnome-keyring-daemon did not start: ") + keyring_->errorString();
            return false;
        }
        keyring_->write("throwaway-test-password"); // a non-empty password makes and unlocks the login keyring
        keyring_->waitForBytesWritten(5000);
        keyring_->closeWriteChannel();
        QDBusConnection bus = connection();
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 15000 && keyring_->state() == QProcess::Running) {
            if (bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")))
                return true;
            QThread::msleep(50);
        }
        if (keyring_->state() != QProcess::Running) {
            unavailable_ = QStringLiteral("gnome-keyring-daemon exited at start");
            return false;
        }
        return false; // running but never served secrets: a real failure, not a skip
    }

    QDBusConnection connection() const
    {
        return QDBusConnection::connectToBus(address_, QStringLiteral("mendra-test-private-bus"));
    }

    // The object paths of the items whose attributes include `attributes`, locked or not.
    QList<QDBusObjectPath> items(const QMap<QString, QString>& attributes) const
    {
        const QDBusMessage reply = connection().call(serviceCall(QStringLiteral("SearchItems"))
                                                     << QVariant::fromValue(attributes));
        QList<QDBusObjectPath> paths;
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 2)
            return paths;
        for (const QVariant& part : reply.arguments())
            paths += qdbus_cast<QList<QDBusObjectPath>>(part.value<QDBusArgument>());
        return paths;
    }

    bool lockAll() const
    {
        const QDBusMessage reply = connection().call(
            serviceCall(QStringLiteral("Lock"))
            << QVariant::fromValue(QList<QDBusObjectPath>{
                   QDBusObjectPath(QStringLiteral("/org/freedesktop/secrets/aliases/default"))}));
        return reply.type() == QDBusMessage::ReplyMessage;
    }

    static QDBusMessage serviceCall(const QString& method)
    {
        return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.secrets"),
                                              QStringLiteral("/org/freedesktop/secrets"),
                                              QStringLiteral("org.freedesktop.Secret.Service"), method);
    }

    // Before the application object goes: stop what was started, and drop our bus connection.
    void TearDown() override
    {
        QDBusConnection::disconnectFromBus(QStringLiteral("mendra-test-private-bus"));
        for (QProcess* p : {keyring_.get(), bus_.get()}) {
            if (!p || p->state() == QProcess::NotRunning)
                continue;
            p->terminate();
            if (!p->waitForFinished(3000)) {
                p->kill();
                p->waitForFinished(3000);
            }
        }
        keyring_.reset();
        bus_.reset();
    }

    void SetUp() override
    {
        bus_ = std::make_unique<QProcess>();
        keyring_ = std::make_unique<QProcess>();
        qDBusRegisterMetaType<QMap<QString, QString>>();
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty() || !dir_.isValid()) {
            unavailable_ = QStringLiteral("dbus-daemon is not installed");
            return;
        }
        for (const char* sub : {"data", "config", "run"})
            QDir(dir_.path()).mkpath(QString::fromLatin1(sub));
        QFile::setPermissions(dir_.filePath(QStringLiteral("run")), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                       QFileDevice::ExeOwner);
        QFile config(dir_.filePath(QStringLiteral("bus.conf")));
        config.open(QIODevice::WriteOnly);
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
        config.close();
        bus_->setProcessChannelMode(QProcess::SeparateChannels);
        bus_->start(daemon, {QStringLiteral("--config-file=") + config.fileName(), QStringLiteral("--nofork"),
                            QStringLiteral("--print-address=1")});
        QByteArray out;
        while (!out.contains('\n') && bus_->waitForReadyRead(5000))
            out += bus_->readAllStandardOutput();
        address_ = QString::fromUtf8(out.trimmed());
        if (address_.isEmpty()) {
            unavailable_ = QStringLiteral("dbus-daemon did not start");
            return;
        }
        // libsecret in this process finds the Secret Service on the session bus.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address_.toUtf8());
    }

private:
    QTemporaryDir dir_;
    std::unique_ptr<QProcess> bus_;     // made and ended while the application object lives
    std::unique_ptr<QProcess> keyring_;
    QString address_;
    QString unavailable_;
};

PrivateSecretService* PrivateSecretService::instance =
    static_cast<PrivateSecretService*>(::testing::AddGlobalTestEnvironment(new PrivateSecretService));

Load loadFrom(KeyStore& store)
{
    const auto wrap = [](QCoro::Task<Load> task) -> QCoro::Task<std::optional<Load>> { co_return co_await std::move(task); };
    return *QCoro::waitFor(wrap(store.load()));
}

class SecretServiceKeychainTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!PrivateSecretService::get().unavailable().isEmpty())
            GTEST_SKIP() << PrivateSecretService::get().unavailable().toStdString();
    }
    void startKeyring()
    {
        if (!PrivateSecretService::get().startKeyring()) {
            if (!PrivateSecretService::get().unavailable().isEmpty())
                GTEST_SKIP() << PrivateSecretService::get().unavailable().toStdString();
            FAIL() << "gnome-keyring-daemon runs but does not serve org.freedesktop.secrets";
        }
        QCoro::waitFor(backend.delete_(store.query()));
    }
    QMap<QString, QString> attributes() const { return store.query(); }

    SecretServiceKeychainBackend backend;
    KeychainKeyStore store{QString::fromLatin1(KeychainKeyStore::deviceKeyService),
                           QString::fromLatin1(KeychainKeyStore::deviceKeyAccount), backend};
};

// Runs first, while nothing serves secrets on the bus.
TEST_F(SecretServiceKeychainTest, WithoutASecretServiceEveryCallFailsAndNoKeyIsKeptElsewhere)
{
    ASSERT_FALSE(PrivateSecretService::get().connection().interface()->isServiceRegistered(
        QStringLiteral("org.freedesktop.secrets")));
    const Load loaded = loadFrom(store);
    ASSERT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.error(), KeychainError{keychain_status::notAvailable});
    EXPECT_EQ(QCoro::waitFor(store.save(QStringLiteral("k"))), KeychainError{keychain_status::notAvailable});

    // The fix client then stops before sending anything.
    testing::LocalFixService service;
    ASSERT_TRUE(service.ok()) << service.error().toStdString();
    HTTPFixClient client(service.baseURL(), store, 8000ms, testing::TestCertificates::get().trustingTestCA());
    const FixClientResult result = fakes::waitForFix(client.fix(QStringLiteral("teh"), FixLanguage::en));
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().userMessage(), QStringLiteral("Can't read your device key"));
    EXPECT_EQ(client.keyStorageProblem(), QStringLiteral("read: keychain status -25291"));
    EXPECT_TRUE(service.requests().empty());
}

TEST_F(SecretServiceKeychainTest, SaveUpdatesOneItemThatLoadReadsBack)
{
    startKeyring();
    EXPECT_EQ(loadFrom(store).value(), std::nullopt);
    EXPECT_EQ(QCoro::waitFor(backend.update(store.query(), "x")), keychain_status::itemNotFound);
    EXPECT_TRUE(PrivateSecretService::get().items(attributes()).isEmpty());

    EXPECT_EQ(QCoro::waitFor(store.save(QStringLiteral("dk-first"))), std::nullopt);
    EXPECT_EQ(loadFrom(store).value(), QStringLiteral("dk-first"));
    EXPECT_EQ(QCoro::waitFor(store.save(QStringLiteral("dk-sécond"))), std::nullopt);
    EXPECT_EQ(loadFrom(store).value(), QStringLiteral("dk-sécond"));
    EXPECT_EQ(PrivateSecretService::get().items(attributes()).size(), 1);
    EXPECT_EQ(PrivateSecretService::get()
                  .items({{QStringLiteral("service"), QStringLiteral("app.mendra.mac")},
                          {QStringLiteral("account"), QStringLiteral("device-key")}})
                  .size(),
              1);

    // Another account is another item.
    KeychainKeyStore other(store.service(), QStringLiteral("other"), backend);
    EXPECT_EQ(loadFrom(other).value(), std::nullopt);

    EXPECT_EQ(QCoro::waitFor(backend.delete_(store.query())), keychain_status::success);
    EXPECT_EQ(QCoro::waitFor(backend.delete_(store.query())), keychain_status::itemNotFound);
    EXPECT_EQ(loadFrom(store).value(), std::nullopt);
}

TEST_F(SecretServiceKeychainTest, AnEmptyOrUndecodableItemIsAFailureNotAMissingKey)
{
    startKeyring();
    for (const QByteArray& stored : {QByteArray(""), QByteArray("\xff\xfe\xfd")}) {
        SCOPED_TRACE(stored.toHex().toStdString());
        ASSERT_EQ(QCoro::waitFor(backend.add(store.query(), stored)), keychain_status::success);
        const KeychainCopyResult raw = QCoro::waitFor(backend.copy(store.query()));
        EXPECT_EQ(raw.status, keychain_status::success);
        EXPECT_EQ(raw.data, stored);
        const Load loaded = loadFrom(store);
        ASSERT_FALSE(loaded.ok());
        EXPECT_EQ(loaded.error().description(), QStringLiteral("keychain status -26275"));
    }
}

TEST_F(SecretServiceKeychainTest, TheDeviceKeyOutlivesTheClientThatRegisteredIt)
{
    startKeyring();
    testing::LocalFixService service;
    ASSERT_TRUE(service.ok()) << service.error().toStdString();
    const auto tls = testing::TestCertificates::get().trustingTestCA();
    {
        HTTPFixClient first(service.baseURL(), store, 8000ms, tls);
        ASSERT_TRUE(fakes::waitForFix(first.fix(QStringLiteral("teh"), FixLanguage::en)).ok());
        EXPECT_EQ(first.keyStorageProblem(), std::nullopt);
    }
    const Load stored = loadFrom(store);
    ASSERT_TRUE(stored.ok() && stored.value());
    {
        HTTPFixClient next(service.baseURL(), store, 8000ms, tls);
        ASSERT_TRUE(fakes::waitForFix(next.fix(QStringLiteral("teh"), FixLanguage::en)).ok());
    }
    EXPECT_EQ(service.requests(QStringLiteral("/v1/devices")).size(), 1u);
    const auto fixes = service.requests(QStringLiteral("/v1/fix"));
    ASSERT_EQ(fixes.size(), 2u);
    for (const auto& fix : fixes)
        EXPECT_EQ(fix.header(QStringLiteral("authorization")), QStringLiteral("Bearer ") + **stored);
}

TEST_F(SecretServiceKeychainTest, ALockedKeyringThatCannotPromptIsUnreadable)
{
    startKeyring();
    ASSERT_EQ(QCoro::waitFor(store.save(QStringLiteral("dk-locked"))), std::nullopt);
    ASSERT_TRUE(PrivateSecretService::get().lockAll());

    const Load loaded = loadFrom(store);
    ASSERT_FALSE(loaded.ok()) << "a locked item must not read as missing (that would register again)";
    EXPECT_NE(loaded.error().status, keychain_status::itemNotFound);
}

} // namespace
} // namespace mendra
