/*
 * Plays a keychain over a list of query and data pairs. Each operation records its call first, so
 * failed ones are listed too. A forced status then answers for copy, update and add before the
 * items are looked at; a delete has none and goes by the items alone.
 */
#include "fakes/FakeKeychainBackend.h"

namespace mendra::fakes {

QCoro::Task<KeychainCopyResult> FakeKeychainBackend::copy(KeychainQuery query)
{
    calls.push_back({QStringLiteral("copy"), query, {}});
    if (copyStatus)
        co_return KeychainCopyResult{*copyStatus, std::nullopt};
    QByteArray* data = find(query);
    if (!data)
        co_return KeychainCopyResult{keychain_status::itemNotFound, std::nullopt};
    // Asked after the lookup, so a missing item still answers itemNotFound.
    if (copyWithoutData)
        co_return KeychainCopyResult{keychain_status::success, std::nullopt};
    co_return KeychainCopyResult{keychain_status::success, *data};
}

QCoro::Task<qint32> FakeKeychainBackend::update(KeychainQuery query, QByteArray data)
{
    calls.push_back({QStringLiteral("update"), query, data});
    if (updateStatus)
        co_return *updateStatus;
    QByteArray* stored = find(query);
    if (!stored)
        co_return keychain_status::itemNotFound;
    *stored = data;
    co_return keychain_status::success;
}

QCoro::Task<qint32> FakeKeychainBackend::add(KeychainQuery query, QByteArray data)
{
    calls.push_back({QStringLiteral("add"), query, data});
    if (addStatus)
        co_return *addStatus;
    // Adding a query already held replaces its data and succeeds, so add never makes a second
    // entry for it.
    if (QByteArray* stored = find(query))
        *stored = data;
    else
        items.emplace_back(query, data);
    co_return keychain_status::success;
}

QCoro::Task<qint32> FakeKeychainBackend::delete_(KeychainQuery query)
{
    calls.push_back({QStringLiteral("delete"), query, {}});
    const auto before = items.size();
    std::erase_if(items, [&](const auto& item) { return item.first == query; });
    co_return items.size() < before ? keychain_status::success : keychain_status::itemNotFound;
}

QByteArray* FakeKeychainBackend::find(const KeychainQuery& query)
{
    // The pointer reaches into items, and a later add or delete can leave it dangling, so use it
    // before either.
    for (auto& [itemQuery, data] : items)
        if (itemQuery == query)
            return &data;
    return nullptr;
}

QStringList FakeKeychainBackend::operations() const
{
    QStringList names;
    for (const auto& call : calls)
        names.append(call.operation);
    return names;
}

} // namespace mendra::fakes
