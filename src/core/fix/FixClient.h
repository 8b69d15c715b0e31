#pragma once
#include "fix/Escalation.h"
#include "fix/FixOptions.h"
#include "support/CancelToken.h"
#include "support/Result.h"

#include <QByteArray>
#include <QHashFunctions>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <array>
#include <optional>

namespace mendra {

// The language of a request; its raw value is the "lang" request field.
class FixLanguage {
public:
    enum Value { auto_, en, nl, de, es, fr, it, pt };

    constexpr FixLanguage() = default;
    constexpr FixLanguage(Value v) : value_(v) {}
    constexpr operator Value() const { return value_; }

    static constexpr std::array<FixLanguage, 8> allCases() { return {auto_, en, nl, de, es, fr, it, pt}; }
    // The explicit languages listed after "Auto-detect".
    static constexpr std::array<FixLanguage, 7> overrides() { return {en, nl, de, es, fr, it, pt}; }

    // Exactly the eight raw values, case-sensitive.
    static std::optional<FixLanguage> fromRaw(const QString& raw);
    QString rawValue() const;
    QString displayName() const;

private:
    Value value_ = auto_;
};

inline size_t qHash(FixLanguage language, size_t seed = 0) noexcept
{
    return ::qHash(int(FixLanguage::Value(language)), seed);
}

// A request intensity sent only through the optional "level" field (the application never sends it).
class FixLevel {
public:
    enum Value { light, medium, more };

    constexpr FixLevel() = default;
    constexpr FixLevel(Value v) : value_(v) {}
    constexpr operator Value() const { return value_; }

    static constexpr FixLevel defaultLevel() { return light; }
    static constexpr std::array<FixLevel, 3> allCases() { return {light, medium, more}; }

    static std::optional<FixLevel> fromRaw(const QString& raw);
    // "more" and "medium" are theirs; anything else, or nothing, is light.
    static FixLevel sanitised(const std::optional<QString>& stored);
    // Clamped to 0...2.
    static FixLevel at(qint64 position);

    constexpr qint64 position() const { return qint64(value_); }
    QString rawValue() const;
    QString displayName() const;
    QString summary() const;
    LevelExample example() const;

private:
    Value value_ = light;
};

inline size_t qHash(FixLevel level, size_t seed = 0) noexcept
{
    return ::qHash(int(FixLevel::Value(level)), seed);
}

// The service's answer to a fix request.
struct FixResult {
    QString fixed;
    std::optional<QString> lang;
    bool changed = false;
    bool guarded = false;
    std::optional<QString> source;
    std::optional<qint64> passApplied;
    std::optional<qint64> edits;
    std::optional<qint64> reverted;

    // The service returned the text unchanged and named a source.
    bool isFallback() const { return !changed && source.has_value(); }
    bool isTryAgain() const { return isFallback(); }

    // Strict decoding: "fixed" and "changed" are required, a present key of the wrong JSON type fails (optional
    // fields too), null counts as absent, other keys are ignored.
    static std::optional<FixResult> fromJson(const QJsonObject& object);
    static std::optional<FixResult> decode(const QByteArray& json);
    // Optional fields without value are left out; "guarded" is always written.
    QJsonObject toJson() const;
    QByteArray encode() const;

    bool operator==(const FixResult&) const = default;
};

// A failure of the fixing service, with the pill's sentence and the log form.
class FixClientError {
public:
    enum class Kind { http, network, unauthorized, timeout, dailyCap, capacity, decoding, notConfigured,
                      keyStoreUnreadable };

    // `status` is the HTTP status, 0 for a response that is not HTTP.
    static FixClientError http(int status) { return {Kind::http, status, {}}; }
    // `detail` is a transport error code in decimal, or "unknown".
    static FixClientError network(QString detail) { return {Kind::network, 0, std::move(detail)}; }
    static FixClientError unauthorized() { return {Kind::unauthorized}; }
    static FixClientError timeout() { return {Kind::timeout}; }
    static FixClientError dailyCap() { return {Kind::dailyCap}; }
    static FixClientError capacity() { return {Kind::capacity}; }
    static FixClientError decoding() { return {Kind::decoding}; }
    static FixClientError notConfigured() { return {Kind::notConfigured}; }
    static FixClientError keyStoreUnreadable() { return {Kind::keyStoreUnreadable}; }

    Kind kind() const { return kind_; }
    int status() const { return status_; }
    const QString& detail() const { return detail_; }

    QString userMessage() const;
    QString shortDescription() const;

    bool operator==(const FixClientError&) const = default;

private:
    FixClientError(Kind kind, int status = 0, QString detail = {})
        : kind_(kind), status_(status), detail_(std::move(detail)) {}
    Kind kind_;
    int status_ = 0;
    QString detail_;
};

using FixClientResult = Result<FixResult, FixClientError>;

// The pipeline's view of the fixing service.
// Implementations override doFix (and doFixWithOptions when they use the options). When `cancel` fires, an
// implementation may end early with any failure: the caller tells a cancel by its own token.
class FixClient {
public:
    virtual ~FixClient() = default;

    QCoro::Task<FixClientResult> fix(QString text, FixLanguage language, QStringList keep, CancelToken cancel = {})
    {
        return doFix(std::move(text), language, std::move(keep), std::move(cancel));
    }
    QCoro::Task<FixClientResult> fix(QString text, FixLanguage language, QStringList keep, FixOptions options,
                                     CancelToken cancel = {})
    {
        return doFixWithOptions(std::move(text), language, std::move(keep), std::move(options), std::move(cancel));
    }
    QCoro::Task<FixClientResult> fix(QString text, FixLanguage language, CancelToken cancel = {})
    {
        return doFix(std::move(text), language, {}, std::move(cancel));
    }

    // Prepares a connection for a fix that is about to be sent.
    virtual void warm() {}

protected:
    virtual QCoro::Task<FixClientResult> doFix(QString text, FixLanguage language, QStringList keep,
                                               CancelToken cancel) = 0;
    // Ignores the options unless overridden.
    virtual QCoro::Task<FixClientResult> doFixWithOptions(QString text, FixLanguage language, QStringList keep,
                                                          FixOptions options, CancelToken cancel)
    {
        Q_UNUSED(options);
        return doFix(std::move(text), language, std::move(keep), std::move(cancel));
    }
};

// What the HTTPS client sends and how it reads the answers: bytes in, values out.
namespace FixWire {

inline constexpr char devicesPath[] = "v1/devices";
inline constexpr char fixPath[] = "v1/fix";
inline constexpr char healthPath[] = "health";

inline constexpr char userAgentHeader[] = "User-Agent";
inline constexpr char userAgent[] = "Mendra-mac";
inline constexpr char contentTypeHeader[] = "Content-Type";
inline constexpr char jsonContentType[] = "application/json";
inline constexpr char authorizationHeader[] = "Authorization";
// The body of a device registration: an empty JSON object.
inline constexpr char registrationBody[] = "{}";

// "Bearer " followed by the device key.
QByteArray bearer(const QString& deviceKey);

// The members "text", "lang", "keep" (only when not empty), "pass", "fix_id", "endMarks".
QJsonObject fixFields(const QString& text, FixLanguage language, const QStringList& keep, const FixOptions& options);

// The whole v1/fix body: fixFields, then "level" for light and more (never medium), then the extra members that
// are not reserved and not yet present; a Boolean extra "endMarks" replaces the options' one.
QJsonObject fixBody(const QString& text, FixLanguage language, const QStringList& keep, const FixOptions& options,
                    FixLevel level = FixLevel::medium, const QJsonObject& extraFields = {});

// Compact JSON text of a body.
QByteArray serialise(const QJsonObject& body);

constexpr bool isSuccess(int status) { return status >= 200 && status <= 299; }

// The string "error" member of a JSON object body, if any.
std::optional<QString> errorCode(const QByteArray& body);

// The failure for an answer's status (nothing for a status from 200 to 299). `status` is absent for a response
// that is not HTTP. The body is read only for 429 and 503. Every other status, redirects included, is http.
std::optional<FixClientError> statusError(std::optional<int> status, const QByteArray& body);

// The failure for a request that got no answer: timeout, or network with the error code in decimal
// ("unknown" without one).
FixClientError transportError(bool timedOut, std::optional<int> errorCode);

// The device key of a v1/devices answer: the first present of "key", "device_key", "api_key", which must be a
// non-empty string. Nothing means the registration fails with decoding.
std::optional<QString> registrationKey(const QByteArray& body);

// A v1/fix answer of a success status; decoding on any failure.
FixClientResult decodeFixAnswer(const QByteArray& body);

} // namespace FixWire

} // namespace mendra
