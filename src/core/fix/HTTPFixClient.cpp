#include "fix/HTTPFixClient.h"

#include <QCoroFuture>
#include <QCoroNetworkReply>
#include <QNetworkReply>
#include <QPromise>
#include <QTimer>

namespace mendra {

// One load-or-register shared by every caller that needs the key meanwhile. Each waiter has its own wake-up,
// fired by the outcome or by the waiter's cancel, whichever comes first.
struct HTTPFixClient::KeyAcquisition {
    std::optional<Key> outcome;
    std::vector<std::shared_ptr<QPromise<void>>> wakes;

    static void wake(const std::shared_ptr<QPromise<void>>& promise)
    {
        if (!promise->future().isFinished())
            promise->finish();
    }
    void finish(Key result)
    {
        outcome = std::move(result);
        for (const auto& w : wakes)
            wake(w);
        wakes.clear();
    }
};

// What came back for one request.
struct HTTPFixClient::Exchange {
    std::optional<int> status; // none: no HTTP answer
    QByteArray body;
    bool timedOut = false;
    bool cancelled = false;
    std::optional<int> transportError; // the reply's error code when the request got no usable answer
};

namespace {

// A cancel is reported as the transport's own code for an aborted operation; the caller tells a cancel by its
// own token.
FixClientError cancelledError()
{
    return FixWire::transportError(false, int(QNetworkReply::OperationCanceledError));
}

// Errors of the transport and proxy layers (codes below 200) mean no usable answer arrived, even when a
// status line did.
bool isTransportFailure(QNetworkReply::NetworkError error)
{
    return error != QNetworkReply::NoError && int(error) < int(QNetworkReply::ContentAccessDenied);
}

} // namespace

HTTPFixClient::HTTPFixClient(QUrl baseURL, KeyStore& keys, std::chrono::milliseconds timeout,
                             std::optional<QSslConfiguration> tls, LevelSource level, ExtraFieldsSource extraFields,
                             QObject* parent)
    : QObject(parent), baseURL_(std::move(baseURL)), keys_(&keys), timeout_(timeout), tls_(std::move(tls)),
      level_(level ? std::move(level) : LevelSource([] { return FixLevel(FixLevel::medium); })),
      extraFields_(extraFields ? std::move(extraFields) : ExtraFieldsSource([] { return QJsonObject(); }))
{
    // Nothing is cached or stored between launches, and a redirect is an answer, never followed.
    network_.setCache(nullptr);
    network_.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    network_.setAutoDeleteReplies(false);
}

HTTPFixClient::~HTTPFixClient()
{
    // End every request while this object is whole, so that no awaiting task is left hanging.
    for (QNetworkReply* reply : network_.findChildren<QNetworkReply*>())
        reply->abort();
}

QNetworkRequest HTTPFixClient::request(const char* path) const
{
    QNetworkRequest request(baseURL_.resolved(QUrl(QString::fromLatin1(path))));
    request.setRawHeader(FixWire::userAgentHeader, FixWire::userAgent);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    if (tls_)
        request.setSslConfiguration(*tls_);
    return request;
}

QCoro::Task<HTTPFixClient::Exchange> HTTPFixClient::exchange(QNetworkRequest request, QByteArray method,
                                                              QByteArray body, CancelToken cancel)
{
    Exchange result;
    if (cancel.isCancelled()) {
        result.cancelled = true;
        co_return result;
    }
    QNetworkReply* reply = method == "GET" ? network_.get(request) : network_.sendCustomRequest(request, method, body);

    // The timeout counts the whole request, from sending to the last byte of the answer.
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, reply, [reply, &result] {
        result.timedOut = true;
        reply->abort();
    });
    deadline->start(timeout_);
    const int cancelId = cancel.onCancel([reply = QPointer<QNetworkReply>(reply), &result] {
        if (reply && !reply->isFinished()) {
            result.cancelled = true;
            reply->abort();
        }
    });

    co_await reply;

    cancel.removeCallback(cancelId);
    deadline->stop();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!result.timedOut && !result.cancelled) {
        if (isTransportFailure(reply->error())) {
            result.transportError = int(reply->error());
        } else {
            if (status.isValid())
                result.status = status.toInt();
            result.body = reply->readAll();
        }
    }
    reply->deleteLater();
    co_return result;
}

QCoro::Task<HTTPFixClient::Bytes> HTTPFixClient::send(const char* path, QByteArray method,
                                                      std::optional<QByteArray> body, bool auth, CancelToken cancel)
{
    if (cancel.isCancelled())
        co_return Bytes::failure(cancelledError());
    QNetworkRequest req = request(path);
    req.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferNetwork);
    if (body)
        req.setRawHeader(FixWire::contentTypeHeader, FixWire::jsonContentType);
    if (auth) {
        QPointer<HTTPFixClient> self(this);
        const Key key = co_await deviceKey(cancel);
        if (!self)
            co_return Bytes::failure(cancelledError());
        if (!key)
            co_return Bytes::failure(key.error());
        req.setRawHeader(FixWire::authorizationHeader, FixWire::bearer(key.value()));
    }
    const Exchange answer = co_await exchange(req, method, body.value_or(QByteArray()), cancel);
    if (answer.cancelled)
        co_return Bytes::failure(cancelledError());
    if (answer.timedOut || answer.transportError)
        co_return Bytes::failure(FixWire::transportError(answer.timedOut, answer.transportError));
    if (auto failure = FixWire::statusError(answer.status, answer.body))
        co_return Bytes::failure(*failure);
    markUsed(QDateTime::currentDateTimeUtc());
    co_return answer.body;
}

QCoro::Task<HTTPFixClient::Key> HTTPFixClient::deviceKey(CancelToken cancel)
{
    // QCoro moves from an lvalue given to co_return, so shared values are copied explicitly.
    if (cachedKey_)
        co_return Key(*cachedKey_);
    std::shared_ptr<KeyAcquisition> acquisition = acquisition_;
    if (!acquisition) {
        acquisition = acquisition_ = std::make_shared<KeyAcquisition>();
        // Runs on its own: a caller that gives up does not stop it, and every caller meanwhile waits for it.
        acquireKey(acquisition);
    }
    if (acquisition->outcome)
        co_return Key(*acquisition->outcome);

    auto wake = std::make_shared<QPromise<void>>();
    wake->start();
    const QFuture<void> woken = wake->future();
    acquisition->wakes.push_back(wake);
    const int cancelId = cancel.onCancel([wake] { KeyAcquisition::wake(wake); });
    co_await woken;
    cancel.removeCallback(cancelId);
    if (acquisition->outcome)
        co_return Key(*acquisition->outcome);
    co_return Key::failure(cancelledError()); // cancelled; the acquisition goes on for the others
}

QCoro::Task<> HTTPFixClient::acquireKey(std::shared_ptr<KeyAcquisition> acquisition)
{
    QPointer<HTTPFixClient> self(this);
    const auto finish = [&](Key outcome) {
        if (self) {
            if (outcome)
                cachedKey_ = outcome.value();
            if (acquisition_ == acquisition)
                acquisition_.reset();
        }
        acquisition->finish(std::move(outcome));
    };

    const auto loaded = co_await keys_->load();
    if (!self) {
        finish(Key::failure(cancelledError()));
        co_return;
    }
    if (!loaded) {
        storageProblem_ = QStringLiteral("read: ") + loaded.error().description();
        finish(Key::failure(FixClientError::keyStoreUnreadable()));
        co_return;
    }
    if (const std::optional<QString>& stored = loaded.value()) {
        if (stored->isEmpty()) {
            storageProblem_ = QStringLiteral("read: empty key");
            finish(Key::failure(FixClientError::keyStoreUnreadable()));
        } else {
            finish(*stored);
        }
        co_return;
    }
    finish(co_await register_());
}

QCoro::Task<HTTPFixClient::Key> HTTPFixClient::register_()
{
    QPointer<HTTPFixClient> self(this);
    // The registration is shared and never cancelled by one waiter.
    const Bytes answer = co_await send(FixWire::devicesPath, "POST", QByteArray(FixWire::registrationBody), false, {});
    if (!answer)
        co_return Key::failure(answer.error());
    const std::optional<QString> key = FixWire::registrationKey(answer.value());
    if (!key)
        co_return Key::failure(FixClientError::decoding());
    const std::optional<KeychainError> saveError = co_await keys_->save(*key);
    // A key that could not be saved still serves this process; the next launch registers again.
    if (saveError && self)
        storageProblem_ = QStringLiteral("save: ") + saveError->description();
    co_return Key(*key);
}

QCoro::Task<FixClientResult> HTTPFixClient::doFix(QString text, FixLanguage language, QStringList keep,
                                                  CancelToken cancel)
{
    return doFixWithOptions(std::move(text), language, std::move(keep),
                            FixOptions{.pass = 1, .fixID = FixID::new_(), .endMarks = false}, std::move(cancel));
}

QCoro::Task<FixClientResult> HTTPFixClient::doFixWithOptions(QString text, FixLanguage language, QStringList keep,
                                                             FixOptions options, CancelToken cancel)
{
    const QJsonObject body = FixWire::fixBody(text, language, keep, options, level_(), extraFields_());
    const Bytes answer = co_await send(FixWire::fixPath, "POST", FixWire::serialise(body), true, std::move(cancel));
    if (!answer)
        co_return FixClientResult::failure(answer.error());
    co_return FixWire::decodeFixAnswer(answer.value());
}

void HTTPFixClient::warm()
{
    startWarm(QDateTime::currentDateTimeUtc());
}

QCoro::Task<> warmUp(QPointer<HTTPFixClient> client, QNetworkRequest request, QDateTime began)
{
    const HTTPFixClient::Exchange answer = co_await client->exchange(request, "GET", {}, {});
    if (client && answer.status && FixWire::isSuccess(*answer.status))
        client->markUsed(began);
}

std::optional<QCoro::Task<>> HTTPFixClient::startWarm(QDateTime now)
{
    if (lastUsed_ && lastUsed_->msecsTo(now) < qint64(warmFreshSeconds * 1000))
        return std::nullopt;
    QNetworkRequest health = request(FixWire::healthPath);
    health.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    return warmUp(QPointer<HTTPFixClient>(this), health, now);
}

void HTTPFixClient::markUsed(const QDateTime& when)
{
    if (!lastUsed_ || *lastUsed_ < when)
        lastUsed_ = when;
}

QCoro::Task<FixClientResult> UnconfiguredFixClient::doFix(QString, FixLanguage, QStringList, CancelToken)
{
    co_return FixClientResult::failure(FixClientError::notConfigured());
}

} // namespace mendra
