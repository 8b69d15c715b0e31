#include "fakes/FakeKeyStore.h"

#include "support/TimerAwait.h"

namespace mendra::fakes {

namespace {
QCoro::Task<void> nextTurn()
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(0);
    co_await TimerFired(timer);
}
} // namespace

QCoro::Task<Result<std::optional<QString>, KeychainError>> FakeKeyStore::load()
{
    ++loads;
    co_await nextTurn();
    if (loadError)
        co_return Result<std::optional<QString>, KeychainError>::failure(*loadError);
    co_return Result<std::optional<QString>, KeychainError>(key);
}

QCoro::Task<std::optional<KeychainError>> FakeKeyStore::save(QString newKey)
{
    saves.push_back(newKey);
    co_await nextTurn();
    if (saveError)
        co_return saveError;
    key = std::move(newKey);
    co_return std::nullopt;
}

} // namespace mendra::fakes
