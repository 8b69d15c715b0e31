/*
 * Translates between a device key as text and one item of a secret store, turning the backend's
 * status numbers into results. A missing item loads as no value, while other bad statuses and
 * unreadable bytes become a KeychainError. The memory store offers the same calls without a
 * backend.
 */
#include "fix/Keychain.h"

#include <QStringDecoder>

namespace mendra {

QString KeychainError::description() const
{
    return QStringLiteral("keychain status ") + QString::number(status);
}

KeychainKeyStore::KeychainKeyStore(QString service, QString account, KeychainBackend& backend)
    : service_(std::move(service)), account_(std::move(account)), backend_(&backend)
{
}

KeychainQuery KeychainKeyStore::query() const
{
    return {{QStringLiteral("service"), service_}, {QStringLiteral("account"), account_}};
}

QCoro::Task<std::optional<KeychainError>> KeychainKeyStore::save(QString key)
{
    const QByteArray bytes = key.toUtf8();
    // Updating first replaces an existing key in place; the add runs only on itemNotFound, so a
    // locked or cancelled store is reported at once.
    qint32 status = co_await backend_->update(query(), bytes);
    if (status == keychain_status::itemNotFound)
        status = co_await backend_->add(query(), bytes);
    if (status != keychain_status::success)
        co_return KeychainError{status};
    co_return std::nullopt;
}

QCoro::Task<Result<std::optional<QString>, KeychainError>> KeychainKeyStore::load()
{
    using Load = Result<std::optional<QString>, KeychainError>;
    const KeychainCopyResult result = co_await backend_->copy(query());
    if (result.status == keychain_status::itemNotFound)
        co_return Load(std::nullopt);
    if (result.status != keychain_status::success)
        co_return Load::failure(KeychainError{result.status});
    // The error carries status 0 here, so callers must test the result, not the number.
    if (!result.data)
        co_return Load::failure(KeychainError{keychain_status::success});
    auto toUtf16 = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    // Decoding happens in this conversion to QString, so hasError() means something only after it.
    // Stateless makes a sequence cut off at the end count as an error.
    const QString key = toUtf16(*result.data);
    if (toUtf16.hasError() || key.isEmpty())
        co_return Load::failure(KeychainError{keychain_status::decode});
    co_return Load(std::optional<QString>(key));
}

QCoro::Task<Result<std::optional<QString>, KeychainError>> MemoryKeyStore::load()
{
    co_return Result<std::optional<QString>, KeychainError>(key);
}

QCoro::Task<std::optional<KeychainError>> MemoryKeyStore::save(QString newKey)
{
    key = std::move(newKey);
    co_return std::nullopt;
}

} // namespace mendra
