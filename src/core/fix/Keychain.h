#pragma once
#include "support/Result.h"

#include <QByteArray>
#include <QMap>
#include <QString>

#include <QCoroTask>

#include <optional>

namespace mendra {

// Status codes of the keychain layer, kept as the numbers callers and the storage-problem line know.
namespace keychain_status {
inline constexpr qint32 success = 0;
inline constexpr qint32 itemNotFound = -25300;
inline constexpr qint32 decode = -26275;
inline constexpr qint32 notAvailable = -25291;    // no secret store reachable
inline constexpr qint32 noSuchKeychain = -25294;  // the store has no collection to put the item in
inline constexpr qint32 interactionNotAllowed = -25308; // the collection stays locked
inline constexpr qint32 userCanceled = -128;      // the unlock prompt was dismissed
inline constexpr qint32 internalComponent = -2070;
} // namespace keychain_status

// A failed keychain call.
struct KeychainError {
    qint32 status = 0;

    // "keychain status " and the status in decimal.
    QString description() const;
    bool operator==(const KeychainError&) const = default;
};

// Where the device key lives between launches. Calls may wait (an unlock prompt, a bus round trip), so they
// are awaited; implementations never block the calling thread.
class KeyStore {
public:
    virtual ~KeyStore() = default;
    // The stored key, or no value when none is stored.
    virtual QCoro::Task<Result<std::optional<QString>, KeychainError>> load() = 0;
    // Stores `key`, replacing any earlier one; no value on success.
    virtual QCoro::Task<std::optional<KeychainError>> save(QString key) = 0;
};

// The attributes that name one keychain item.
using KeychainQuery = QMap<QString, QString>;

struct KeychainCopyResult {
    qint32 status = keychain_status::success;
    std::optional<QByteArray> data;
    bool operator==(const KeychainCopyResult&) const = default;
};

// The item calls of the system's secret store, answering with status codes and never failing otherwise.
class KeychainBackend {
public:
    virtual ~KeychainBackend() = default;
    virtual QCoro::Task<KeychainCopyResult> copy(KeychainQuery query) = 0;
    virtual QCoro::Task<qint32> update(KeychainQuery query, QByteArray data) = 0;
    virtual QCoro::Task<qint32> add(KeychainQuery query, QByteArray data) = 0;
    virtual QCoro::Task<qint32> delete_(KeychainQuery query) = 0;
};

// The device key as one item of the secret store, named by service and account.
class KeychainKeyStore final : public KeyStore {
public:
    // The item the application keeps its device key in.
    static constexpr char deviceKeyService[] = "app.mendra.mac";
    static constexpr char deviceKeyAccount[] = "device-key";

    KeychainKeyStore(QString service, QString account, KeychainBackend& backend);

    const QString& service() const { return service_; }
    const QString& account() const { return account_; }
    // The item's attributes: exactly "service" and "account" (the kind of item is the backend's own).
    KeychainQuery query() const;

    QCoro::Task<Result<std::optional<QString>, KeychainError>> load() override;
    // Updates the item; adds it only when there is none. Never deletes.
    QCoro::Task<std::optional<KeychainError>> save(QString key) override;

private:
    QString service_;
    QString account_;
    KeychainBackend* backend_;
};

// A key held in memory only.
class MemoryKeyStore final : public KeyStore {
public:
    explicit MemoryKeyStore(std::optional<QString> key = std::nullopt) : key(std::move(key)) {}

    QCoro::Task<Result<std::optional<QString>, KeychainError>> load() override;
    QCoro::Task<std::optional<KeychainError>> save(QString newKey) override;

    std::optional<QString> key;
};

} // namespace mendra
