#pragma once
#include "fix/Keychain.h"

#include <QStringList>

#include <vector>

namespace mendra::fakes {

// An in-memory keychain: items by query, with every call recorded ("copy", "update", "add", "delete") and
// statuses that a test can force per operation.
class FakeKeychainBackend final : public KeychainBackend {
public:
    struct Call {
        QString operation;
        KeychainQuery query;
        QByteArray data;
    };

    QCoro::Task<KeychainCopyResult> copy(KeychainQuery query) override;
    QCoro::Task<qint32> update(KeychainQuery query, QByteArray data) override;
    QCoro::Task<qint32> add(KeychainQuery query, QByteArray data) override;
    QCoro::Task<qint32> delete_(KeychainQuery query) override;

    QStringList operations() const;

    std::vector<std::pair<KeychainQuery, QByteArray>> items;
    // The data of the item named by `query`, if there is one.
    QByteArray* find(const KeychainQuery& query);
    std::vector<Call> calls;
    // When set, the operation answers with this status and changes nothing.
    std::optional<qint32> copyStatus, updateStatus, addStatus;
    // A copy that succeeds without handing back data.
    bool copyWithoutData = false;
};

} // namespace mendra::fakes
