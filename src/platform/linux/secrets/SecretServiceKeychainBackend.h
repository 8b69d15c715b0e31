#pragma once
#include "fix/Keychain.h"
#include "support/Logger.h"

#include <QThreadPool>

namespace mendra {

// The keychain on a Linux desktop: the freedesktop Secret Service through libsecret. An item is named by its
// "service" and "account" attributes (so `secret-tool lookup service S account A` finds it) and goes into the
// default collection. The blocking libsecret calls run one at a time on a private worker thread, never on the
// calling thread, which may wait for an unlock prompt. There is no fallback store: without a Secret Service
// every call fails with a status.
class SecretServiceKeychainBackend final : public KeychainBackend {
public:
    // Failures are also logged with their detail when `log` is given.
    explicit SecretServiceKeychainBackend(const Logger* log = nullptr);
    ~SecretServiceKeychainBackend() override;

    QCoro::Task<KeychainCopyResult> copy(KeychainQuery query) override;
    QCoro::Task<qint32> update(KeychainQuery query, QByteArray data) override;
    QCoro::Task<qint32> add(KeychainQuery query, QByteArray data) override;
    QCoro::Task<qint32> delete_(KeychainQuery query) override;

    // The label a new item gets in the desktop's password manager.
    static QString itemLabel();

    // What a worker call gives back; `detail` names a failure for the log.
    struct Outcome {
        qint32 status = keychain_status::success;
        std::optional<QByteArray> data;
        QString detail;
    };

private:
    QCoro::Task<Outcome> run(const char* operation, std::function<Outcome()> call);

    const Logger* log_;
    QThreadPool worker_;
};

} // namespace mendra
