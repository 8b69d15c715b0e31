#include "fakes/AwaitResult.h"
// The device key across program runs: each run is a process of its own with the real key store over the Secret
// Service (gnome-keyring on a private session bus) and the real HTTPS client against the local fixing service.
#include "fakes/FakeFixClient.h"
#include "fix/HTTPFixClient.h"
#include "fix/Keychain.h"
#include "secrets/SecretServiceKeychainBackend.h"
#include "support/LocalFixService.h"
#include "support/PrivateSecretService.h"
#include "support/SelfLaunch.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>

#include <cstdio>

using namespace std::chrono_literals;

namespace mendra {
namespace {

using testing::LocalFixService;
using testing::PrivateSecretService;
using testing::TestCertificates;

const QString baseURLVariable = QStringLiteral("MENDRA_TEST_FIX_BASE_URL");
const QString caVariable = QStringLiteral("MENDRA_TEST_FIX_CA");

// One run of the program's fixing path, in the child process: prints "fix: ok <fixed>" or
// "fix: error <user message>", then "storage: <problem or none>".
TEST(DeviceKeyRun, DISABLED_FixOnce)
{
    const QUrl baseURL(qEnvironmentVariable(baseURLVariable.toLatin1().constData()));
    ASSERT_TRUE(baseURL.isValid() && !baseURL.isEmpty());
    SecretServiceKeychainBackend backend;
    KeychainKeyStore store(QString::fromLatin1(KeychainKeyStore::deviceKeyService),
                           QString::fromLatin1(KeychainKeyStore::deviceKeyAccount), backend);
    HTTPFixClient client(baseURL, store, 8000ms,
                         TestCertificates::trusting(qEnvironmentVariable(caVariable.toLatin1().constData())));
    const FixClientResult result = fakes::awaitResult(client.fix(QStringLiteral("teh"), FixLanguage::en));
    const QString outcome = result.ok() ? QStringLiteral("ok ") + result->fixed
                                        : QStringLiteral("error ") + result.error().userMessage();
    std::printf("fix: %s\nstorage: %s\n", qUtf8Printable(outcome),
                qUtf8Printable(client.keyStorageProblem().value_or(QStringLiteral("none"))));
    std::fflush(stdout);
}

class DeviceKeyAcrossRunsTest : public ::testing::Test {
protected:
    // The bus lives for the suite only, so that a child run (another suite) never starts one of its own.
    static void SetUpTestSuite()
    {
        secrets = new PrivateSecretService;
        secrets->SetUp();
    }
    static void TearDownTestSuite()
    {
        secrets->TearDown();
        delete secrets;
        secrets = nullptr;
    }

    void SetUp() override
    {
        if (!secrets->unavailable().isEmpty())
            GTEST_SKIP() << secrets->unavailable().toStdString();
        service = std::make_unique<LocalFixService>();
        ASSERT_TRUE(service->ok()) << service->error().toStdString();
    }

    // A run inherits this process's session bus address, which points at the private bus.
    testsupport::SelfRun run() const
    {
        const testsupport::SelfRun child =
            testsupport::runSelf(QStringLiteral("DeviceKeyRun.DISABLED_FixOnce"),
                                 {{baseURLVariable, service->baseURL().toString()},
                                  {caVariable, TestCertificates::get().caPath()}});
        EXPECT_TRUE(child.finished && child.exitCode == 0) << child.output.toStdString();
        return child;
    }

    static PrivateSecretService* secrets;
    std::unique_ptr<LocalFixService> service;
};

PrivateSecretService* DeviceKeyAcrossRunsTest::secrets = nullptr;

// Runs first, while nothing serves secrets on the bus.
TEST_F(DeviceKeyAcrossRunsTest, WithoutASecretServiceTheFixFailsBeforeSendingAnything)
{
    ASSERT_FALSE(secrets->servesSecrets());
    const testsupport::SelfRun child = run();
    EXPECT_EQ(child.line(QStringLiteral("fix:")), QStringLiteral("error Can't read your device key"));
    EXPECT_TRUE(service->requests().empty());
}

TEST_F(DeviceKeyAcrossRunsTest, TheFirstRunRegistersAndStoresTheKeyThatTheNextRunUses)
{
    const QString secretTool = QStandardPaths::findExecutable(QStringLiteral("secret-tool"));
    if (secretTool.isEmpty())
        GTEST_SKIP() << "secret-tool is not installed";
    if (!secrets->startKeyring()) {
        if (!secrets->unavailable().isEmpty())
            GTEST_SKIP() << secrets->unavailable().toStdString();
        FAIL() << "gnome-keyring-daemon runs but does not serve org.freedesktop.secrets";
    }

    const testsupport::SelfRun first = run();
    EXPECT_EQ(first.line(QStringLiteral("fix:")), QStringLiteral("ok the"));
    EXPECT_EQ(first.line(QStringLiteral("storage:")), QStringLiteral("none"));
    ASSERT_EQ(service->requests(QStringLiteral("/v1/devices")).size(), 1u);
    const auto firstFixes = service->requests(QStringLiteral("/v1/fix"));
    ASSERT_EQ(firstFixes.size(), 1u);
    const QString bearer = QStringLiteral("Bearer ");
    const QString authorization = firstFixes.front().header(QStringLiteral("authorization"));
    ASSERT_TRUE(authorization.startsWith(bearer)) << authorization.toStdString();
    const QString issued = authorization.mid(bearer.size());
    ASSERT_FALSE(issued.isEmpty());

    // What any other Secret Service client on the bus reads under the program's attributes.
    QProcess lookup;
    lookup.start(secretTool, {QStringLiteral("lookup"), QStringLiteral("service"), QStringLiteral("app.mendra.mac"),
                              QStringLiteral("account"), QStringLiteral("device-key")});
    ASSERT_TRUE(lookup.waitForFinished(15000));
    EXPECT_EQ(lookup.exitCode(), 0) << lookup.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(lookup.readAllStandardOutput()).trimmed(), issued);

    const testsupport::SelfRun second = run();
    EXPECT_EQ(second.line(QStringLiteral("fix:")), QStringLiteral("ok the"));
    EXPECT_EQ(service->requests(QStringLiteral("/v1/devices")).size(), 1u);
    const auto fixes = service->requests(QStringLiteral("/v1/fix"));
    ASSERT_EQ(fixes.size(), 2u);
    EXPECT_EQ(fixes.back().header(QStringLiteral("authorization")), bearer + issued);
}

} // namespace
} // namespace mendra
