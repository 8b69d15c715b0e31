/*
 * Turns a JSON array of rules into canned answers and hands them out request by request. fromJson
 * checks and converts each rule in array order, and take walks the same order, so an earlier rule
 * shadows a later one that matches the same request. The use counts live in the rules themselves,
 * so take changes the script and its answers depend on what was asked before.
 */
#include "ServiceScript.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace mendra::fixd {

namespace {

// Any JSON value as compact text (a document holds only objects and arrays, so wrap and unwrap).
QByteArray compactJson(const QJsonValue& value)
{
    // The number 5 becomes [5], and cutting one byte from each end leaves 5. This relies on the
    // compact format, which adds no spaces or line break around the brackets.
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

} // namespace

// The first malformed rule discards the whole script, and its message counts rules from 0.
std::optional<ServiceScript> ServiceScript::fromJson(const QJsonArray& rules, QString* error)
{
    ServiceScript script;
    for (qsizetype i = 0; i < rules.size(); ++i) {
        const auto fail = [&](const QString& why) {
            if (error)
                *error = QStringLiteral("rule %1: %2").arg(i).arg(why);
            return std::nullopt;
        };
        if (!rules[i].isObject())
            return fail(QStringLiteral("not an object"));
        const QJsonObject o = rules[i].toObject();
        Rule rule;
        rule.path = o.value(QStringLiteral("path")).toString().toUtf8();
        if (!rule.path.startsWith('/'))
            return fail(QStringLiteral("\"path\" must start with /"));
        rule.method = o.value(QStringLiteral("method")).toString().toUtf8();
        // A missing or non-integer "times" becomes -1, which means unlimited; 0 makes a rule that
        // never answers.
        rule.remaining = o.value(QStringLiteral("times")).toInt(-1);
        rule.answer.status = o.value(QStringLiteral("status")).toInt(200);
        if (rule.answer.status < 100 || rule.answer.status > 599)
            return fail(QStringLiteral("\"status\" out of range"));
        // When both are present, "rawBody" wins over "body".
        if (o.contains(QStringLiteral("rawBody")))
            rule.answer.body = o.value(QStringLiteral("rawBody")).toString().toUtf8();
        else if (o.contains(QStringLiteral("body")))
            rule.answer.body = compactJson(o.value(QStringLiteral("body")));
        rule.answer.delayMs = o.value(QStringLiteral("delayMs")).toInt(0);
        rule.answer.drop = o.value(QStringLiteral("drop")).toBool(false);
        rule.location = o.value(QStringLiteral("location")).toString().toUtf8();
        script.rules_.append(rule);
    }
    return script;
}

std::optional<ScriptedAnswer> ServiceScript::take(const QByteArray& method, const QByteArray& path,
                                                  const QByteArray& origin)
{
    for (Rule& rule : rules_) {
        if (rule.remaining == 0 || rule.path != path || (!rule.method.isEmpty() && rule.method != method))
            continue;
        // Only positive counts go down, so -1 stays unlimited. With "times" 2 the count runs 2, 1,
        // 0, and later requests fall through to the rules below.
        if (rule.remaining > 0)
            --rule.remaining;
        // The Location header goes on a copy; added to the rule itself, it would pile up with each
        // use.
        ScriptedAnswer answer = rule.answer;
        if (!rule.location.isEmpty()) {
            QByteArray location = rule.location;
            location.replace("{origin}", origin);
            answer.headers.append({"Location", location});
        }
        return answer;
    }
    return std::nullopt;
}

} // namespace mendra::fixd
