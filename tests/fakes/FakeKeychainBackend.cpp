#include "fakes/FakeKeychainBackend.h"

namespace mendra::fakes {

QCoro::Task<KeychainCopyResult> FakeKeychainBackend::copy(KeychainQuery query)
{
    calls.push_back({QStringLiteral("copy"), query, {}});
    if (copyStatus)
        co_return KeychainCopyResult{*copyStatus, std::nullopt};
    const auto it = items.find(query);
    if (it == items.end())
        co_return KeychainCopyResult{keychain_status::itemNotFound, std::nullopt};
    if (copyWithoutData)
        co_return KeychainCopyResult{keychain_status::success, std::nullopt};
    co_return KeychainCopyResult{keychain_status::success, it->second};
}

QCoro::Task<qint32> FakeKeychainBackend::update(KeychainQuery query, QByteArray data)
{
    calls.push_back({QStringLiteral("update"), query, data});
    if (updateStatus)
        co_return *updateStatus;
    const auto it = items.find(query);
    if (it == items.end())
        co_return keychain_status::itemNotFound;
    it->second = data;
    co_return keychain_status::success;
}

QCoro::Task<qint32> FakeKeychainBackend::add(KeychainQuery query, QByteArray data)
{
    calls.push_back({QStringLiteral("add"), query, data});
    if (addStatus)
        co_return *addStatus;
    items[query] = data;
    co_return keychain_status::success;
}

QCoro::Task<qint32> FakeKeychainBackend::delete_(KeychainQuery query)
{
    calls.push_back({QStringLiteral("delete"), query, {}});
    co_return items.erase(query) ? keychain_status::success : keychain_status::itemNotFound;
}

QStringList FakeKeychainBackend::operations() const
{
    QStringList names;
    for (const auto& call : calls)
        names.append(call.operation);
    return names;
}

} // namespace mendra::fakes
