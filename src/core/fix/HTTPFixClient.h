#pragma once
#include "fix/FixClient.h"
#include "fix/Keychain.h"

#include <QDateTime>
#include <QNetworkAccessManager>
#include <QObject>
#include <QSslConfiguration>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QNetworkReply;

namespace mendra {

// The FixClient that talks to the fixing service over HTTPS.
//
// It obtains the device key once (from memory, from the key store, or by registering the device; concurrent
// fixes share one registration), sends the requests, maps their outcomes, remembers when a request last
// succeeded so that the warm-up can be skipped, and records key-storage problems for the status menu.
//
// All its state lives on the thread that created it: requests are asynchronous and the key store's calls run
// off that thread, so nothing here blocks it and no lock is needed. Every request has a total timeout, never
// follows a redirect (a 3xx is an http failure, so the key and the text go to the configured origin only), and
// ends at once when the caller's CancelToken fires.
class HTTPFixClient final : public QObject, public FixClient {
    Q_OBJECT
public:
    static constexpr double warmFreshSeconds = 20.0;
    // The timeout of every request the application makes.
    static constexpr std::chrono::milliseconds applicationTimeout{8000};

    using LevelSource = std::function<FixLevel()>;
    using ExtraFieldsSource = std::function<QJsonObject()>;

    // `tls` replaces the TLS configuration of every request (tests trust a throw-away CA with it); without it
    // the system's trust store and Qt's default verification apply. The application leaves `tls`, `level`
    // (always medium) and `extraFields` (none) at their defaults.
    HTTPFixClient(QUrl baseURL, KeyStore& keys, std::chrono::milliseconds timeout,
                  std::optional<QSslConfiguration> tls = std::nullopt, LevelSource level = {},
                  ExtraFieldsSource extraFields = {}, QObject* parent = nullptr);
    ~HTTPFixClient() override;

    void warm() override;
    // Starts the health warm-up unless a request succeeded less than warmFreshSeconds before `now` (a last use
    // later than `now` counts as fresh too); gives the started task, or nothing when it skipped. The task holds
    // the client weakly, drops every failure, and on success marks the client used at `now`.
    std::optional<QCoro::Task<>> startWarm(QDateTime now);

    // The last device-key storage problem ("read: …", "save: …"); once set it stays.
    std::optional<QString> keyStorageProblem() const { return storageProblem_; }
    std::optional<QDateTime> lastUsed() const { return lastUsed_; }
    const QUrl& baseURL() const { return baseURL_; }

protected:
    QCoro::Task<FixClientResult> doFix(QString text, FixLanguage language, QStringList keep,
                                       CancelToken cancel) override;
    QCoro::Task<FixClientResult> doFixWithOptions(QString text, FixLanguage language, QStringList keep,
                                                  FixOptions options, CancelToken cancel) override;

private:
    using Bytes = Result<QByteArray, FixClientError>;
    using Key = Result<QString, FixClientError>;
    struct KeyAcquisition;
    struct Exchange;

    QNetworkRequest request(const char* path) const;
    QCoro::Task<Exchange> exchange(QNetworkRequest request, QByteArray method, QByteArray body, CancelToken cancel);
    QCoro::Task<Bytes> send(const char* path, QByteArray method, std::optional<QByteArray> body, bool auth,
                            CancelToken cancel);
    QCoro::Task<Key> deviceKey(CancelToken cancel);
    QCoro::Task<> acquireKey(std::shared_ptr<KeyAcquisition> acquisition);
    QCoro::Task<Key> register_();
    void markUsed(const QDateTime& when);

    friend QCoro::Task<> warmUp(QPointer<HTTPFixClient> client, QNetworkRequest request, QDateTime began);

    QUrl baseURL_;
    KeyStore* keys_;
    std::chrono::milliseconds timeout_;
    std::optional<QSslConfiguration> tls_;
    LevelSource level_;
    ExtraFieldsSource extraFields_;
    QNetworkAccessManager network_;

    std::optional<QDateTime> lastUsed_;
    std::optional<QString> storageProblem_;
    std::optional<QString> cachedKey_;
    std::shared_ptr<KeyAcquisition> acquisition_; // the one load-or-register in progress
};

// The FixClient used when no valid base URL is configured: every fix fails with notConfigured, and it never
// touches the network or the key store.
class UnconfiguredFixClient final : public FixClient {
protected:
    QCoro::Task<FixClientResult> doFix(QString text, FixLanguage language, QStringList keep,
                                       CancelToken cancel) override;
};

} // namespace mendra
