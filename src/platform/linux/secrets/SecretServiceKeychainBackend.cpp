// GLib's headers use identifiers that Qt defines as macros (signals), so they come first.
#include <libsecret/secret.h>

#include "secrets/SecretServiceKeychainBackend.h"
#include "shell/Brand.h"

#include <QCoroFuture>
#include <QPromise>

#include <memory>

namespace mendra {

namespace {

using Outcome = SecretServiceKeychainBackend::Outcome;

const SecretSchema* schema()
{
    // DONT_MATCH_NAME: items are found by their attributes alone, as command-line tools look them up.
    static const SecretSchema s = {
        "app.mendra.mac.DeviceKey",
        SECRET_SCHEMA_DONT_MATCH_NAME,
        {
            {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
    };
    return &s;
}

// The schema knows "service" and "account" only; libsecret refuses other attributes.
bool fitsSchema(const KeychainQuery& query)
{
    for (auto it = query.cbegin(); it != query.cend(); ++it)
        if (it.key() != QLatin1String("service") && it.key() != QLatin1String("account"))
            return false;
    return !query.isEmpty();
}

Outcome outsideSchema()
{
    return {keychain_status::internalComponent, std::nullopt, QStringLiteral("attributes outside the schema")};
}

struct HashTableUnref {
    void operator()(GHashTable* t) const { g_hash_table_unref(t); }
};
struct ObjectUnref {
    void operator()(gpointer o) const { g_object_unref(o); }
};
struct ValueUnref {
    void operator()(SecretValue* v) const { secret_value_unref(v); }
};
using Attributes = std::unique_ptr<GHashTable, HashTableUnref>;
using Service = std::unique_ptr<SecretService, ObjectUnref>;
using Value = std::unique_ptr<SecretValue, ValueUnref>;

Attributes attributesOf(const KeychainQuery& query)
{
    Attributes table(g_hash_table_new_full(g_str_hash, g_str_equal, g_free, g_free));
    for (auto it = query.cbegin(); it != query.cend(); ++it)
        g_hash_table_insert(table.get(), g_strdup(it.key().toUtf8().constData()),
                            g_strdup(it.value().toUtf8().constData()));
    return table;
}

Value valueOf(const QByteArray& data)
{
    return Value(secret_value_new(data.constData(), data.size(), "text/plain"));
}

// One table from libsecret's errors to the keychain's status codes.
qint32 statusOf(const GError* error)
{
    if (error->domain == G_IO_ERROR && error->code == G_IO_ERROR_CANCELLED)
        return keychain_status::userCanceled;
    if (error->domain == SECRET_ERROR) {
        switch (error->code) {
        case SECRET_ERROR_IS_LOCKED: return keychain_status::interactionNotAllowed;
        case SECRET_ERROR_NO_SUCH_OBJECT: return keychain_status::noSuchKeychain;
        default: return keychain_status::internalComponent;
        }
    }
    if (error->domain == G_DBUS_ERROR || error->domain == G_IO_ERROR || error->domain == G_SPAWN_ERROR)
        return keychain_status::notAvailable; // no session bus, or nothing on it serves secrets
    return keychain_status::internalComponent;
}

Outcome failure(GError* error)
{
    Outcome outcome{statusOf(error), std::nullopt,
                    QString::fromUtf8(g_quark_to_string(error->domain)) + QLatin1Char(' ') +
                        QString::number(error->code) + QStringLiteral(": ") + QString::fromUtf8(error->message)};
    g_error_free(error);
    return outcome;
}

// The service for a query it can serve, or the failure. libsecret keeps one shared connection per process.
std::optional<Outcome> open(const KeychainQuery& query, Service& service)
{
    if (!fitsSchema(query))
        return outsideSchema();
    GError* error = nullptr;
    service.reset(secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error));
    if (!service)
        return error ? failure(error) : Outcome{keychain_status::notAvailable, std::nullopt, QStringLiteral("no service")};
    return std::nullopt;
}

// Runs `act` on the list of items that match `query` (never empty); "not found" when there are none.
Outcome withItems(const KeychainQuery& query, SecretSearchFlags flags, const std::function<Outcome(GList*)>& act)
{
    Service service;
    if (auto failed = open(query, service))
        return *failed;
    GError* error = nullptr;
    GList* items =
        secret_service_search_sync(service.get(), schema(), attributesOf(query).get(), flags, nullptr, &error);
    if (error)
        return failure(error);
    if (!items)
        return {keychain_status::itemNotFound, std::nullopt, {}};
    Outcome outcome = act(items);
    g_list_free_full(items, g_object_unref);
    return outcome;
}

// The first matching item's secret. An item that exists but stays locked (its unlock prompt failed or was
// dismissed) is a failure, never "not found": the caller would register a new key it could not store either.
Outcome lookup(const KeychainQuery& query)
{
    return withItems(query, SecretSearchFlags(SECRET_SEARCH_UNLOCK | SECRET_SEARCH_LOAD_SECRETS), [](GList* items) {
        SecretItem* item = SECRET_ITEM(items->data);
        if (secret_item_get_locked(item))
            return Outcome{keychain_status::interactionNotAllowed, std::nullopt, QStringLiteral("the item stays locked")};
        Outcome outcome; // success, without data unless the item hands its secret over
        if (const Value value{secret_item_get_secret(item)}) {
            gsize length = 0;
            const gchar* bytes = secret_value_get(value.get(), &length);
            outcome.data = QByteArray(bytes, qsizetype(length));
        }
        return outcome;
    });
}

// Replaces the secret of every matching item; an item keeps its collection and other attributes.
Outcome updateItems(const KeychainQuery& query, const QByteArray& data)
{
    return withItems(query, SecretSearchFlags(SECRET_SEARCH_ALL | SECRET_SEARCH_UNLOCK), [&data](GList* items) {
        const Value value = valueOf(data);
        for (GList* it = items; it; it = it->next) {
            GError* error = nullptr;
            if (!secret_item_set_secret_sync(SECRET_ITEM(it->data), value.get(), nullptr, &error))
                return error ? failure(error) : Outcome{keychain_status::internalComponent, std::nullopt, {}};
        }
        return Outcome{};
    });
}

Outcome store(const KeychainQuery& query, const QByteArray& data)
{
    Service service;
    if (auto failed = open(query, service))
        return *failed;
    GError* error = nullptr;
    const QByteArray label = SecretServiceKeychainBackend::itemLabel().toUtf8();
    if (!secret_service_store_sync(service.get(), schema(), attributesOf(query).get(), SECRET_COLLECTION_DEFAULT,
                                   label.constData(), valueOf(data).get(), nullptr, &error))
        return error ? failure(error) : Outcome{keychain_status::internalComponent, std::nullopt, {}};
    return {};
}

Outcome clear(const KeychainQuery& query)
{
    Service service;
    if (auto failed = open(query, service))
        return *failed;
    GError* error = nullptr;
    if (!secret_service_clear_sync(service.get(), schema(), attributesOf(query).get(), nullptr, &error))
        return error ? failure(error) : Outcome{keychain_status::itemNotFound, std::nullopt, {}};
    return {};
}

QCoro::Task<KeychainCopyResult> asCopyResult(QCoro::Task<Outcome> call)
{
    const Outcome outcome = co_await std::move(call);
    co_return KeychainCopyResult{outcome.status, outcome.data};
}

QCoro::Task<qint32> statusOnly(QCoro::Task<Outcome> call)
{
    const Outcome outcome = co_await std::move(call);
    co_return outcome.status;
}

} // namespace

SecretServiceKeychainBackend::SecretServiceKeychainBackend(const Logger* log) : log_(log)
{
    worker_.setMaxThreadCount(1);
    worker_.setExpiryTimeout(-1); // one long-lived thread: libsecret's per-thread state stays put
}

SecretServiceKeychainBackend::~SecretServiceKeychainBackend() { worker_.waitForDone(); }

QString SecretServiceKeychainBackend::itemLabel() { return Brand::name + QStringLiteral(" device key"); }

QCoro::Task<Outcome> SecretServiceKeychainBackend::run(const char* operation, std::function<Outcome()> call)
{
    auto promise = std::make_shared<QPromise<Outcome>>();
    QFuture<Outcome> future = promise->future();
    promise->start();
    worker_.start([promise, call = std::move(call)] {
        promise->addResult(call());
        promise->finish();
    });
    Outcome outcome = co_await future;
    if (log_ && !outcome.detail.isEmpty())
        log_->error(QStringLiteral("secret service %1 failed: status=%2 %3")
                        .arg(QLatin1String(operation))
                        .arg(outcome.status)
                        .arg(outcome.detail));
    co_return outcome;
}

// The public calls are plain functions: a lambda made inside a co_await expression is destroyed twice by
// GCC 12's coroutines.
QCoro::Task<KeychainCopyResult> SecretServiceKeychainBackend::copy(KeychainQuery query)
{
    return asCopyResult(run("lookup", [query] { return lookup(query); }));
}

QCoro::Task<qint32> SecretServiceKeychainBackend::update(KeychainQuery query, QByteArray data)
{
    return statusOnly(run("update", [query, data] { return updateItems(query, data); }));
}

QCoro::Task<qint32> SecretServiceKeychainBackend::add(KeychainQuery query, QByteArray data)
{
    return statusOnly(run("store", [query, data] { return store(query, data); }));
}

QCoro::Task<qint32> SecretServiceKeychainBackend::delete_(KeychainQuery query)
{
    return statusOnly(run("clear", [query] { return clear(query); }));
}

} // namespace mendra
