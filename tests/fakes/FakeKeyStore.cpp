#include "fakes/FakeKeyStore.h"

#include <QCoroTimer>

namespace mendra::fakes {

QCoro::Task<Result<std::optional<QString>, KeychainError>> FakeKeyStore::load()
{
    ++loads;
    co_await QCoro::sleepFor(std::chrono::milliseconds(0)); // answer on a later turn of the loop
    if (loadError)
        co_return Result<std::optional<QString>, KeychainError>::failure(*loadError);
    co_return Result<std::optional<QString>, KeychainError>(key);
}

QCoro::Task<std::optional<KeychainError>> FakeKeyStore::save(QString newKey)
{
    saves.push_back(newKey);
    co_await QCoro::sleepFor(std::chrono::milliseconds(0)); // answer on a later turn of the loop
    if (saveError)
        co_return std::optional<KeychainError>(saveError); // a copy: co_return moves from lvalues
    key = std::move(newKey);
    co_return std::nullopt;
}

} // namespace mendra::fakes
