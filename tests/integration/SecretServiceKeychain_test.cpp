/*
 * Runs the key store and its backend against a live keyring daemon, first with no service on the
 * bus, then with one started on demand. The bus and daemon belong to one global environment shared
 * by the tests, while each test gets a fresh backend and store from the fixture. Declaration order
 * matters: the first test needs a bus that no earlier test has started a keyring on. Coroutine
 * calls are driven to completion with blocking waits, so each test reads as a plain sequence of
 * steps.
 */
#include "fakes/AwaitResult.h"
// The keychain on a real Secret Service: gnome-keyring on a private D-Bus session bus that this test starts.
#include "fakes/FakeFixClient.h"
#include "fix/HTTPFixClient.h"
#include "fix/Keychain.h"
#include "secrets/SecretServiceKeychainBackend.h"
#include "support/LocalFixService.h"
#include "support/PrivateSecretService.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace mendra {
namespace {

using Load = Result<std::optional<QString>, KeychainError>;

using testing::PrivateSecretService;

// GoogleTest takes ownership of the environment and deletes it after the run, so this pointer only
// borrows it. Registration happens during static initialization, before the tests run.
PrivateSecretService* const environment =
    static_cast<PrivateSecretService*>(::testing::AddGlobalTestEnvironment(new PrivateSecretService));
PrivateSecretService& secrets() { return *environment; }

Load loadFrom(KeyStore& store)
{
    // Waits on an optional around the Load, which can start out empty without a Load having to be
    // built first. The task is moved into the coroutine's own frame as a parameter, and the
    // dereference below takes the finished Load back out.
    const auto wrap = [](QCoro::Task<Load> task) -> QCoro::Task<std::optional<Load>> { co_return co_await std::move(task); };
    return *QCoro::waitFor(wrap(store.load()));
}

class SecretServiceKeychainTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!secrets().unavailable().isEmpty())
            GTEST_SKIP() << secrets().unavailable().toStdString();
    }
    void startKeyring()
    {
        if (!secrets().startKeyring()) {
            if (!secrets().unavailable().isEmpty())
                GTEST_SKIP() << secrets().unavailable().toStdString();
            FAIL() << "gnome-keyring-daemon runs but does not serve org.freedesktop.secrets";
        }
        // The keyring outlives a single test, so an item saved earlier could still be there. The
        // status is ignored because finding nothing to delete is just as good.
        QCoro::waitFor(backend.delete_(store.query()));
    }
    QMap<QString, QString> attributes() const { return store.query(); }

    SecretServiceKeychainBackend backend;
    // Must stay declared after backend, which it is constructed from: members are built in
    // declaration order and destroyed in reverse.
    KeychainKeyStore store{QString::fromLatin1(KeychainKeyStore::deviceKeyService),
                           QString::fromLatin1(KeychainKeyStore::deviceKeyAccount), backend};
};

// Runs first, while nothing serves secrets on the bus.
TEST_F(SecretServiceKeychainTest, WithoutASecretServiceEveryCallFailsAndNoKeyIsKeptElsewhere)
{
    ASSERT_FALSE(secrets().servesSecrets());
    const Load loaded = loadFrom(store);
    ASSERT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.error(), KeychainError{keychain_status::notAvailable});
    EXPECT_EQ(QCoro::waitFor(store.save(QStringLiteral("k"))), KeychainError{keychain_status::notAvailable});

    // The fix client then stops before sending anything.
    testing::LocalFixService service;
    ASSERT_TRUE(service.ok()) << service.error().toStdString();
    HTTPFixClient client(service.baseURL(), store, 8000ms, testing::TestCertificates::get().trustingTestCA());
    const FixClientResult result = fakes::awaitResult(client.fix(QStringLiteral("teh"), FixLanguage::en));
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().userMessage(), QStringLiteral("Can't read your device key"));
    EXPECT_EQ(client.keyStorageProblem(), QStringLiteral("read: keychain status -25291"));
    // Not even a device registration may go out, since the key it returned could not be stored.
    EXPECT_TRUE(service.requests().empty());
}

TEST_F(SecretServiceKeychainTest, SaveUpdatesOneItemThatLoadReadsBack)
{
    startKeyring();
    EXPECT_EQ(loadFrom(store).value(), std::nullopt);
    // Updating a missing item must report it as missing and, as the next line checks, not create
    // it.
    EXPECT_EQ(QCoro::waitFor(backend.update(store.query(), "x")), keychain_status::itemNotFound);
    EXPECT_TRUE(secrets().items(attributes()).isEmpty());

    EXPECT_EQ(QCoro::waitFor(store.save(QStringLiteral("dk-first"))), std::nullopt);
    EXPECT_EQ(loadFrom(store).value(), QStringLiteral("dk-first"));
    // The non-ASCII letter shows that the text survives encoding to bytes and back.
    EXPECT_EQ(QCoro::waitFor(store.save(QStringLiteral("dk-sécond"))), std::nullopt);
    EXPECT_EQ(loadFrom(store).value(), QStringLiteral("dk-sécond"));
    EXPECT_EQ(secrets().items(attributes()).size(), 1);
    // The attributes are spelled out here instead of taken from the constants, so renaming a
    // constant, which would orphan keys already stored, fails the test.
    EXPECT_EQ(secrets()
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
    // An empty value, then bytes that are not valid UTF-8. Nothing is deleted between passes, so
    // the second add meets the first item and the copy must still return the new bytes.
    for (const QByteArray& stored : {QByteArray(""), QByteArray("\xff\xfe\xfd")}) {
        SCOPED_TRACE(stored.toHex().toStdString());
        ASSERT_EQ(QCoro::waitFor(backend.add(store.query(), stored)), keychain_status::success);
        const KeychainCopyResult raw = QCoro::waitFor(backend.copy(store.query()));
        EXPECT_EQ(raw.status, keychain_status::success);
        EXPECT_EQ(raw.data, stored);
        const Load loaded = loadFrom(store);
        ASSERT_FALSE(loaded.ok());
        // The raw copy above succeeded with the same bytes, so this failure comes from the store's
        // reading of them, not from the backend.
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
        ASSERT_TRUE(fakes::awaitResult(first.fix(QStringLiteral("teh"), FixLanguage::en)).ok());
        EXPECT_EQ(first.keyStorageProblem(), std::nullopt);
    }
    const Load stored = loadFrom(store);
    // Both checks are needed before the double dereference below: one for a successful load, one
    // for a key being present.
    ASSERT_TRUE(stored.ok() && stored.value());
    {
        HTTPFixClient next(service.baseURL(), store, 8000ms, tls);
        ASSERT_TRUE(fakes::awaitResult(next.fix(QStringLiteral("teh"), FixLanguage::en)).ok());
    }
    // Two fixes but one registration: the second client took its key from the keyring.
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
    ASSERT_TRUE(secrets().lockAll());

    const Load loaded = loadFrom(store);
    ASSERT_FALSE(loaded.ok()) << "a locked item must not read as missing (that would register again)";
    EXPECT_NE(loaded.error().status, keychain_status::itemNotFound);
}

} // namespace
} // namespace mendra
