/*
 * Runs HTTPFixClient over in-memory key stores and UnconfiguredFixClient on its own, awaiting each
 * fix and comparing its error. For the first client a fix needs a key from the store, so a failed
 * read ends the fix, and keyStorageProblem keeps a text about the latest failure. The stores count
 * loads and record saves, which shows when the client touched them.
 */
#include "fakes/AwaitResult.h"
// What the fix client decides before anything reaches the network: the key store's failures, and the client
// used without a configured service. The wire itself is tested against the local service (integration).
#include "fakes/FakeFixClient.h"
#include "fakes/FakeKeyStore.h"
#include "fix/HTTPFixClient.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace mendra {
namespace {

// Nothing listens here: a request that left would fail as a network error, never as the store's failure.
const QUrl unreachable(QStringLiteral("https://127.0.0.1:9/"));

TEST(HTTPFixClientKeyTest, AnUnreadableStoreFailsEveryWaitingFixAndIsReadAgainNextTime)
{
    fakes::FakeKeyStore keys;
    keys.loadError = KeychainError{keychain_status::notAvailable};
    HTTPFixClient client(unreachable, keys, 8000ms);

    // Both fixes must be started before either is awaited; awaiting the first one here would let
    // its read finish, and the second would then start a read of its own.
    auto first = client.fix(QStringLiteral("a"), FixLanguage::en);
    auto second = client.fix(QStringLiteral("b"), FixLanguage::en);
    EXPECT_EQ(fakes::awaitResult(std::move(first)).error(), FixClientError::keyStoreUnreadable());
    EXPECT_EQ(fakes::awaitResult(std::move(second)).error(), FixClientError::keyStoreUnreadable());
    EXPECT_EQ(keys.loads, 1); // the two fixes waited for one read
    EXPECT_EQ(client.keyStorageProblem(), QStringLiteral("read: keychain status -25291"));

    // A failed read is not remembered: the third fix loads again, so loads goes from 1 to 2 and
    // the problem text now carries the new status.
    keys.loadError = KeychainError{keychain_status::userCanceled};
    EXPECT_EQ(fakes::awaitResult(client.fix(QStringLiteral("c"), FixLanguage::en)).error(),
              FixClientError::keyStoreUnreadable());
    EXPECT_EQ(keys.loads, 2);
    EXPECT_EQ(client.keyStorageProblem(), QStringLiteral("read: keychain status -128"));
    EXPECT_TRUE(keys.saves.empty());
}

TEST(HTTPFixClientKeyTest, AnEmptyStoredKeyIsUnreadableNotAReasonToRegister)
{
    for (const bool memory : {false, true}) {
        SCOPED_TRACE(memory ? "MemoryKeyStore" : "FakeKeyStore");
        fakes::FakeKeyStore fake{QString()};
        MemoryKeyStore inMemory{QString()};
        // Casting one side to KeyStore& gives both branches a common base type, so the reference
        // binds to the chosen store itself.
        KeyStore& keys = memory ? static_cast<KeyStore&>(inMemory) : fake;
        HTTPFixClient client(unreachable, keys, 8000ms);

        EXPECT_EQ(fakes::awaitResult(client.fix(QStringLiteral("a"), FixLanguage::en)).error(),
                  FixClientError::keyStoreUnreadable());
        EXPECT_EQ(client.keyStorageProblem(), QStringLiteral("read: empty key"));
    }
}

TEST(HTTPFixClientKeyTest, AFixCancelledBeforeItStartsTouchesNothing)
{
    fakes::FakeKeyStore keys;
    HTTPFixClient client(unreachable, keys, 8000ms);
    CancelToken cancel;
    // The token is cancelled before fix receives it, so the store is never loaded and no storage
    // problem is recorded.
    cancel.cancel();

    const FixClientResult result = fakes::awaitResult(client.fix(QStringLiteral("a"), FixLanguage::en, cancel));
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error(), FixClientError::timeout());
    EXPECT_EQ(keys.loads, 0);
    EXPECT_EQ(client.keyStorageProblem(), std::nullopt);
}

TEST(UnconfiguredFixClientTest, EveryFixFailsAsNotConfigured)
{
    UnconfiguredFixClient client;
    client.warm();
    const FixClientResult plain = fakes::awaitResult(client.fix(QStringLiteral("teh"), FixLanguage::auto_));
    const FixClientResult withOptions = fakes::awaitResult(client.fix(
        QStringLiteral("teh"), FixLanguage::en, {QStringLiteral("teh")}, FixOptions{2, FixID::new_(), true}));
    for (const FixClientResult& result : {plain, withOptions}) {
        // The assertion ends the test here on an unexpected success, before error() is asked of a
        // result that has none.
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error(), FixClientError::notConfigured());
        EXPECT_EQ(result.error().userMessage(), QStringLiteral("Corvane is not configured"));
    }
}

} // namespace
} // namespace mendra
