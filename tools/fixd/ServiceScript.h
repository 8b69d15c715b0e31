#pragma once
#include <QByteArray>
#include <QJsonArray>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace mendra::fixd {

// One scripted answer: what the service sends back for a request, and how.
struct ScriptedAnswer {
    int status = 200;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers; // extra headers, e.g. Location
    int delayMs = 0;
    bool drop = false; // close the connection without answering
};

// Answers that a test scripts ahead of a run, tried in order. Each rule matches a method and a path, may hold
// for a limited number of requests ("times"), and gives a status and body (JSON "body" or raw "rawBody"),
// a delay, a dropped connection, or a redirect ("location", where "{origin}" stands for the service's own).
class ServiceScript {
public:
    // Reads rules from a JSON array; a malformed rule is an error message.
    static std::optional<ServiceScript> fromJson(const QJsonArray& rules, QString* error);

    // The first rule that matches and still has uses left; consumes one use.
    std::optional<ScriptedAnswer> take(const QByteArray& method, const QByteArray& path, const QByteArray& origin);

    bool isEmpty() const { return rules_.isEmpty(); }

private:
    struct Rule {
        QByteArray method; // empty: any
        QByteArray path;
        int remaining = -1; // -1: unlimited
        ScriptedAnswer answer;
        QByteArray location;
    };
    QList<Rule> rules_;
};

} // namespace mendra::fixd
