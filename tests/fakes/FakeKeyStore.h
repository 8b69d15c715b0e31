#pragma once
#include "fix/Keychain.h"

namespace mendra::fakes {

// A key store whose answers a test sets. Every call answers on a later turn of the event loop, as a real
// store does, so callers meet their concurrency there.
class FakeKeyStore final : public KeyStore {
public:
    explicit FakeKeyStore(std::optional<QString> key = std::nullopt) : key(std::move(key)) {}

    QCoro::Task<Result<std::optional<QString>, KeychainError>> load() override;
    QCoro::Task<std::optional<KeychainError>> save(QString newKey) override;

    std::optional<QString> key;
    std::optional<KeychainError> loadError; // load fails with it while set
    std::optional<KeychainError> saveError; // save fails with it (and keeps nothing) while set
    int loads = 0;
    std::vector<QString> saves; // every key asked to be saved, failed or not
};

} // namespace mendra::fakes
