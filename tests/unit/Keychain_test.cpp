/*
 * Drives KeychainKeyStore against a fake backend that records its calls, keeps items in memory and
 * can be told to answer with a given status. Saves must try an update before an add, and loads
 * must make one copy call and tell a missing item from an unreadable one. The store's calls are
 * coroutines, so the fixture waits for them and the tests read as plain sequential code.
 */
#include "fakes/FakeKeychainBackend.h"
#include "fix/Keychain.h"

#include <gtest/gtest.h>

namespace mendra {
namespace {

using Load = Result<std::optional<QString>, KeychainError>;

// backend is declared before store because members are built in that order and store is
// constructed with it.
class KeychainKeyStoreTest : public ::testing::Test {
protected:
    // The dereference takes off the outer optional that wrap adds, which is always filled. What
    // remains has three outcomes: a key, nullopt for no item, or an error.
    Load load() { return *QCoro::waitFor(wrap(store.load())); }
    std::optional<KeychainError> save(const QString& key) { return QCoro::waitFor(store.save(key)); }

    // Takes the task by value, so it lives in this coroutine's frame until it has been awaited.
    static QCoro::Task<std::optional<Load>> wrap(QCoro::Task<Load> task) { co_return co_await std::move(task); }

    fakes::FakeKeychainBackend backend;
    KeychainKeyStore store{QStringLiteral("app.mendra.mac"), QStringLiteral("device-key"), backend};
};

TEST_F(KeychainKeyStoreTest, QueryNamesTheItemByServiceAndAccount)
{
    EXPECT_EQ(store.query(), (KeychainQuery{{QStringLiteral("service"), QStringLiteral("app.mendra.mac")},
                                            {QStringLiteral("account"), QStringLiteral("device-key")}}));
}

TEST_F(KeychainKeyStoreTest, FirstSaveAddsAndLaterSavesOnlyUpdate)
{
    EXPECT_EQ(save(QStringLiteral("first")), std::nullopt);
    EXPECT_EQ(backend.operations(), (QStringList{QStringLiteral("update"), QStringLiteral("add")}));
    // Index 1 is the add; index 0 is the update that found no item.
    EXPECT_EQ(backend.calls[1].data, QByteArray("first"));

    backend.calls.clear();
    // Clearing calls keeps the items, so this update succeeds and no add follows. The é takes two
    // bytes in UTF-8, which shows that the text is encoded and not narrowed.
    EXPECT_EQ(save(QStringLiteral("sécond")), std::nullopt);
    EXPECT_EQ(backend.operations(), QStringList{QStringLiteral("update")});
    ASSERT_EQ(backend.items.size(), 1u);
    EXPECT_EQ(backend.items[0].second, QStringLiteral("sécond").toUtf8());
    EXPECT_EQ(load().value(), QStringLiteral("sécond"));
}

TEST_F(KeychainKeyStoreTest, SaveFailsWithTheStatusOfTheLastCall)
{
    backend.updateStatus = keychain_status::interactionNotAllowed;
    EXPECT_EQ(save(QStringLiteral("k")), KeychainError{keychain_status::interactionNotAllowed});
    EXPECT_EQ(backend.operations(), QStringList{QStringLiteral("update")}); // no add after a refused update

    backend.calls.clear();
    // With the forced status gone the update finds no item, since the refused save stored none,
    // and the add's status becomes the result.
    backend.updateStatus.reset();
    backend.addStatus = keychain_status::notAvailable;
    EXPECT_EQ(save(QStringLiteral("k")), KeychainError{keychain_status::notAvailable});
    EXPECT_EQ(backend.operations(), (QStringList{QStringLiteral("update"), QStringLiteral("add")}));
}

TEST_F(KeychainKeyStoreTest, LoadReadsTheItem)
{
    // An item of zero bytes is a decode error and not "no item". A copy that reports success
    // without data must fail too, and its error then carries the status success, so callers have
    // to ask ok() and not the status.
    struct Case {
        const char* name;
        std::optional<QByteArray> stored;
        std::optional<qint32> copyStatus;
        bool withoutData;
        Load expected;
    };
    const std::vector<Case> cases{
        {"no item", std::nullopt, std::nullopt, false, Load(std::nullopt)},
        {"a key", QByteArray("dk-1 é"), std::nullopt, false, Load(QStringLiteral("dk-1 é"))},
        {"zero bytes", QByteArray(""), std::nullopt, false, Load::failure({keychain_status::decode})},
        {"not UTF-8", QByteArray("\xff\xfe"), std::nullopt, false, Load::failure({keychain_status::decode})},
        {"success without data", QByteArray("k"), std::nullopt, true, Load::failure({keychain_status::success})},
        {"locked", std::nullopt, keychain_status::interactionNotAllowed, false,
         Load::failure({keychain_status::interactionNotAllowed})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fakes::FakeKeychainBackend caseBackend;
        // The item is filed under the fixture store's query; caseStore has the same service and
        // account, so its own query matches.
        if (c.stored)
            caseBackend.items.emplace_back(store.query(), *c.stored);
        caseBackend.copyStatus = c.copyStatus;
        caseBackend.copyWithoutData = c.withoutData;
        KeychainKeyStore caseStore(store.service(), store.account(), caseBackend);
        const Load loaded = *QCoro::waitFor(wrap(caseStore.load()));
        // Must be an ASSERT: value() and error() below are meant for the matching outcome only.
        ASSERT_EQ(loaded.ok(), c.expected.ok());
        if (loaded.ok())
            EXPECT_EQ(loaded.value(), c.expected.value());
        else
            EXPECT_EQ(loaded.error(), c.expected.error());
        EXPECT_EQ(caseBackend.operations(), QStringList{QStringLiteral("copy")});
    }
}

TEST(KeychainErrorTest, DescriptionIsTheStatusInDecimal)
{
    EXPECT_EQ(KeychainError{keychain_status::decode}.description(), QStringLiteral("keychain status -26275"));
    EXPECT_EQ(KeychainError{0}.description(), QStringLiteral("keychain status 0"));
}

} // namespace
} // namespace mendra
