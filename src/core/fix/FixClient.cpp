/*
 * Turns fix requests into JSON bodies and turns statuses, transport failures and answer bodies
 * back into values, without doing any network work itself. An answer's status goes through
 * statusError first; a success body then goes to decodeFixAnswer, which relies on the strict typed
 * readers behind FixResult. Failures become a FixClientError, which has one wording for the user
 * and another for the log. The language and level types supply the strings that go into the body.
 * Apart from constant tables there is no shared state, so the functions can be called in any
 * order.
 */
#include "fix/FixClient.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

#include <algorithm>
#include <limits>

namespace mendra {

// ---- FixLanguage

namespace {
struct LanguageRow {
    FixLanguage::Value value;
    const char16_t* raw;
    const char16_t* name;
};
// The rows must stay in the order of FixLanguage::Value, because rowOf uses the enum value as the
// index. A language added to the enum needs its row at the same place.
constexpr LanguageRow languageRows[] = {
    {FixLanguage::auto_, u"auto", u"Auto-detect"}, {FixLanguage::en, u"en", u"English"},
    {FixLanguage::nl, u"nl", u"Nederlands"},       {FixLanguage::de, u"de", u"Deutsch"},
    {FixLanguage::es, u"es", u"Español"},          {FixLanguage::fr, u"fr", u"Français"},
    {FixLanguage::it, u"it", u"Italiano"},         {FixLanguage::pt, u"pt", u"Português"},
};

const LanguageRow& rowOf(FixLanguage language)
{
    // No bounds check: the value has to be one of the enumerators, for instance de, which is 3 and
    // picks the fourth row.
    return languageRows[std::size_t(FixLanguage::Value(language))];
}
} // namespace

std::optional<FixLanguage> FixLanguage::fromRaw(const QString& raw)
{
    // Searches by the raw text and takes the value from the row, so this direction does not depend
    // on the row order.
    for (const auto& row : languageRows)
        if (raw == QStringView(row.raw))
            return FixLanguage(row.value);
    return std::nullopt;
}

QString FixLanguage::rawValue() const
{
    return QString::fromUtf16(rowOf(*this).raw);
}

QString FixLanguage::displayName() const
{
    return QString::fromUtf16(rowOf(*this).name);
}

// ---- FixLevel

std::optional<FixLevel> FixLevel::fromRaw(const QString& raw)
{
    // Compares against rawValue, so the accepted spellings and the written ones cannot drift
    // apart.
    for (FixLevel level : allCases())
        if (raw == level.rawValue())
            return level;
    return std::nullopt;
}

FixLevel FixLevel::sanitised(const std::optional<QString>& stored)
{
    // A missing setting compares unequal to both strings and ends as light, just like an unknown
    // one.
    if (stored == QStringLiteral("more"))
        return more;
    if (stored == QStringLiteral("medium"))
        return medium;
    return light;
}

FixLevel FixLevel::at(qint64 position)
{
    // The array order is the slider order, and the clamp keeps the index valid: -1 gives light, 9
    // gives more.
    return allCases()[std::size_t(std::clamp<qint64>(position, 0, 2))];
}

QString FixLevel::rawValue() const
{
    switch (value_) {
    case light: return QStringLiteral("light");
    case medium: return QStringLiteral("medium");
    case more: return QStringLiteral("more");
    }
    Q_UNREACHABLE();
}

QString FixLevel::displayName() const
{
    switch (value_) {
    case light: return QStringLiteral("Only clear mistakes");
    case medium: return QStringLiteral("Medium");
    case more: return QStringLiteral("More");
    }
    Q_UNREACHABLE();
}

QString FixLevel::summary() const
{
    switch (value_) {
    case light: return QStringLiteral("Spelling, typos, capitals and spacing. Nothing stylistic.");
    case medium: return QStringLiteral("Also grammar and word choice.");
    case more: return QStringLiteral("Also commas and word order.");
    }
    Q_UNREACHABLE();
}

LevelExample FixLevel::example() const
{
    // Light and medium share this sentence, so their samples differ only in the corrected text.
    // For light, afterWords marks "the", "Friday," and "waiting." as changed.
    const QString offer = QStringLiteral("Can you send me offer before friday, the customer is waitng.");
    switch (value_) {
    case light:
        return {QStringLiteral("en-lv-l1"), offer,
                QStringLiteral("Can you send me the offer before Friday, the customer is waiting.")};
    case medium:
        return {QStringLiteral("en-lv-m1"), offer,
                QStringLiteral("Can you send me the offer before Friday? The customer is waiting.")};
    case more:
        return {QStringLiteral("en-lv-r2"), QStringLiteral("Can you tell me where is the office?"),
                QStringLiteral("Can you tell me where the office is?")};
    }
    Q_UNREACHABLE();
}

// ---- FixResult

namespace {
// A body that parses as a JSON object.
std::optional<QJsonObject> jsonObject(const QByteArray& body)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    // A valid document whose top level is an array is refused too, since the callers look up
    // members by name.
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return doc.object();
}

// A present, non-null JSON value as T; nothing when it has another JSON type.
template <typename T>
std::optional<T> convert(const QJsonValue& v);

template <>
std::optional<QString> convert(const QJsonValue& v)
{
    return v.isString() ? std::optional(v.toString()) : std::nullopt;
}

template <>
std::optional<bool> convert(const QJsonValue& v)
{
    return v.isBool() ? std::optional(v.toBool()) : std::nullopt;
}

// JSON numbers are doubles here: an integer must be whole and fit in 64 bits.
template <>
std::optional<qint64> convert(const QJsonValue& v)
{
    // The sentinel is what toInteger hands back when the number is not a whole 64-bit value. As it
    // is also a legal integer, the double is compared as well: 1.5 gives the sentinel but is not
    // equal to it, so it fails, while a genuine minimum passes.
    constexpr qint64 sentinel = std::numeric_limits<qint64>::min();
    if (!v.isDouble())
        return std::nullopt;
    const qint64 i = v.toInteger(sentinel);
    if (i == sentinel && v.toDouble() != double(sentinel))
        return std::nullopt;
    return i;
}

// One key of a strict decode: absent or null gives nothing; a value of another JSON type fails.
enum class Read { absent, ok, wrongType };

template <typename T>
Read read(const QJsonObject& o, const QString& key, T& out)
{
    const QJsonValue v = o.value(key);
    // A missing key reads as undefined, which is a different state from an explicit null; both
    // count as absent.
    if (v.isUndefined() || v.isNull())
        return Read::absent;
    const std::optional<T> value = convert<T>(v);
    if (!value)
        return Read::wrongType;
    // `out` is written only on success, so a field keeps its default when the key is absent or has
    // the wrong type.
    out = *value;
    return Read::ok;
}

// Folds the three outcomes into two for optional fields: absence is a success that clears `out`,
// and only a wrong type fails.
template <typename T>
bool readOptional(const QJsonObject& o, const QString& key, std::optional<T>& out)
{
    T value{};
    switch (read(o, key, value)) {
    case Read::absent: out.reset(); return true;
    case Read::ok: out = value; return true;
    case Read::wrongType: return false;
    }
    return false;
}
} // namespace

std::optional<FixResult> FixResult::fromJson(const QJsonObject& o)
{
    FixResult r;
    // Required fields must read as ok, so absence fails them. "guarded" fails only on a wrong type
    // and otherwise keeps its default of false. The first failure ends the chain and the
    // half-filled result is dropped.
    if (read(o, QStringLiteral("fixed"), r.fixed) != Read::ok || !readOptional(o, QStringLiteral("lang"), r.lang)
        || read(o, QStringLiteral("changed"), r.changed) != Read::ok
        || read(o, QStringLiteral("guarded"), r.guarded) == Read::wrongType
        || !readOptional(o, QStringLiteral("source"), r.source)
        || !readOptional(o, QStringLiteral("pass_applied"), r.passApplied)
        || !readOptional(o, QStringLiteral("edits"), r.edits)
        || !readOptional(o, QStringLiteral("reverted"), r.reverted))
        return std::nullopt;
    return r;
}

std::optional<FixResult> FixResult::decode(const QByteArray& json)
{
    const std::optional<QJsonObject> object = jsonObject(json);
    if (!object)
        return std::nullopt;
    return fromJson(*object);
}

QJsonObject FixResult::toJson() const
{
    QJsonObject o{
        {QStringLiteral("fixed"), fixed},
        {QStringLiteral("changed"), changed},
        {QStringLiteral("guarded"), guarded},
    };
    // Left out rather than written as null; fromJson reads both as no value.
    if (lang)
        o.insert(QStringLiteral("lang"), *lang);
    if (source)
        o.insert(QStringLiteral("source"), *source);
    if (passApplied)
        o.insert(QStringLiteral("pass_applied"), *passApplied);
    if (edits)
        o.insert(QStringLiteral("edits"), *edits);
    if (reverted)
        o.insert(QStringLiteral("reverted"), *reverted);
    return o;
}

QByteArray FixResult::encode() const
{
    return QJsonDocument(toJson()).toJson(QJsonDocument::Compact);
}

// ---- FixClientError

QString FixClientError::userMessage() const
{
    // Kinds http and decoding share one sentence on purpose of display only; shortDescription
    // still tells them apart.
    switch (kind_) {
    case Kind::http: return QStringLiteral("Corvane had a problem");
    case Kind::network: return QStringLiteral("No connection");
    case Kind::unauthorized: return QStringLiteral("Device not recognised");
    case Kind::timeout: return QStringLiteral("Corvane took too long");
    case Kind::dailyCap: return QStringLiteral("Daily limit reached. Try again tomorrow");
    case Kind::capacity: return QStringLiteral("Corvane is busy. Try again later");
    case Kind::decoding: return QStringLiteral("Corvane had a problem");
    case Kind::notConfigured: return QStringLiteral("Corvane is not configured");
    case Kind::keyStoreUnreadable: return QStringLiteral("Can't read your device key");
    }
    Q_UNREACHABLE();
}

QString FixClientError::shortDescription() const
{
    switch (kind_) {
    // The status belongs to http alone and the detail to network alone. A response without an HTTP
    // status shows as "http 0".
    case Kind::http: return QStringLiteral("http ") + QString::number(status_);
    case Kind::network: return QStringLiteral("network: ") + detail_;
    case Kind::unauthorized: return QStringLiteral("unauthorized");
    case Kind::timeout: return QStringLiteral("timeout");
    case Kind::dailyCap: return QStringLiteral("dailyCap");
    case Kind::capacity: return QStringLiteral("capacity");
    case Kind::decoding: return QStringLiteral("decoding");
    case Kind::notConfigured: return QStringLiteral("notConfigured");
    case Kind::keyStoreUnreadable: return QStringLiteral("keyStoreUnreadable");
    }
    Q_UNREACHABLE();
}

// ---- Wire

namespace FixWire {

QByteArray bearer(const QString& deviceKey)
{
    return QByteArrayLiteral("Bearer ") + deviceKey.toUtf8();
}

QJsonObject fixFields(const QString& text, FixLanguage language, const QStringList& keep, const FixOptions& options)
{
    // "lang" is written for automatic detection too, as "auto".
    QJsonObject body{
        {QStringLiteral("text"), text},
        {QStringLiteral("lang"), language.rawValue()},
    };
    if (!keep.isEmpty())
        body.insert(QStringLiteral("keep"), QJsonArray::fromStringList(keep));
    const QJsonObject optionFields = options.fields();
    // Insert replaces a member of the same name, so the options win over the members set above.
    for (auto it = optionFields.begin(); it != optionFields.end(); ++it)
        body.insert(it.key(), it.value());
    return body;
}

QJsonObject fixBody(const QString& text, FixLanguage language, const QStringList& keep, const FixOptions& options,
                    FixLevel level, const QJsonObject& extraFields)
{
    QJsonObject body = fixFields(text, language, keep, options);
    const QString levelKey = QStringLiteral("level");
    // Medium is expressed by leaving the member out. A "level" that already came in with the
    // options is kept.
    if (level != FixLevel::medium && !body.contains(levelKey))
        body.insert(levelKey, level.rawValue());

    // These names are refused even when the body lacks them: an extra "keep" stays out although an
    // empty keep list wrote none, and so does an extra "pass" when the options gave none.
    static const QStringList reserved{QStringLiteral("text"), QStringLiteral("lang"), QStringLiteral("keep"),
                                      QStringLiteral("level"), QStringLiteral("pass"), QStringLiteral("fix_id")};
    // Extras only fill gaps; a member that is already in the body keeps its value.
    for (auto it = extraFields.begin(); it != extraFields.end(); ++it)
        if (!reserved.contains(it.key()) && !body.contains(it.key()))
            body.insert(it.key(), it.value());
    // Runs after the loop because the loop cannot replace a member. With true from the options and
    // false from the extras, the body ends with false. A missing extra reads as undefined, which
    // is not a Boolean, and changes nothing.
    const QJsonValue endMarks = extraFields.value(QStringLiteral("endMarks"));
    if (endMarks.isBool())
        body.insert(QStringLiteral("endMarks"), endMarks);
    return body;
}

QByteArray serialise(const QJsonObject& body)
{
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

std::optional<QString> errorCode(const QByteArray& body)
{
    const std::optional<QJsonObject> object = jsonObject(body);
    if (!object)
        return std::nullopt;
    const QJsonValue code = object->value(QStringLiteral("error"));
    // Also covers a missing "error" member, which reads as undefined. A number or nested object is
    // not converted to text.
    if (!code.isString())
        return std::nullopt;
    return code.toString();
}

std::optional<FixClientError> statusError(std::optional<int> status, const QByteArray& body)
{
    // Must come before the dereference below; 0 marks a response that had no HTTP status.
    if (!status)
        return FixClientError::http(0);
    const int s = *status;
    if (isSuccess(s))
        return std::nullopt;
    if (s == 401 || s == 403)
        return FixClientError::unauthorized();
    // The status alone is not enough. A 429 with another code, or with a body that is not a JSON
    // object, falls through and becomes http with status 429; 503 works the same way.
    if (s == 429 && errorCode(body) == QStringLiteral("daily_cap"))
        return FixClientError::dailyCap();
    if (s == 503 && errorCode(body) == QStringLiteral("capacity"))
        return FixClientError::capacity();
    return FixClientError::http(s);
}

FixClientError transportError(bool timedOut, std::optional<int> errorCode)
{
    // The timeout flag wins, and an error code that came with it is dropped.
    if (timedOut)
        return FixClientError::timeout();
    return FixClientError::network(errorCode ? QString::number(*errorCode) : QStringLiteral("unknown"));
}

std::optional<QString> registrationKey(const QByteArray& body)
{
    const std::optional<QJsonObject> object = jsonObject(body);
    if (!object)
        return std::nullopt;
    const QJsonObject& answer = *object;
    // The order of the names is the order of preference, so it matters when an answer has more
    // than one of them.
    for (const char* name : {"key", "device_key", "api_key"}) {
        const QString key = QString::fromLatin1(name);
        // Tests for presence, not for a usable value, so a null "key" still counts as present. An
        // answer with an empty "key" and a filled "api_key" therefore gives nothing.
        if (!answer.contains(key))
            continue;
        // The first present key decides, usable or not.
        const QJsonValue value = answer.value(key);
        if (!value.isString() || value.toString().isEmpty())
            return std::nullopt;
        return value.toString();
    }
    return std::nullopt;
}

FixClientResult decodeFixAnswer(const QByteArray& body)
{
    // The decoded result is moved into the return value. The status is not looked at here, so the
    // caller has to rule out failures with statusError first.
    if (auto result = FixResult::decode(body))
        return *std::move(result);
    return FixClientResult::failure(FixClientError::decoding());
}

} // namespace FixWire

} // namespace mendra
