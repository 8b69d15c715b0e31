/*
 * Appends requests and connection events to a file as compact JSON, one object a line. Both kinds
 * pass through writeLine, which does nothing while no file is open, so callers need not check
 * whether logging is on.
 */
#include "RequestLog.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace mendra::fixd {

bool RequestLog::open(const QString& path, QString* error)
{
    // Succeeds with the file left closed, which turns later writes into no-ops.
    if (path.isEmpty())
        return true;
    file_.setFileName(path);
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Append)) {
        *error = file_.errorString();
        return false;
    }
    return true;
}

void RequestLog::request(const HttpRequest& request)
{
    QJsonObject headers;
    for (const auto& [name, value] : request.headers) {
        const QString key = QString::fromLatin1(name);
        const QString text = QString::fromUtf8(value);
        // A JSON object holds one value per name, so repeated headers are joined in order of
        // arrival: values "a" and "b" become "a, b".
        headers.insert(key, headers.contains(key) ? headers.value(key).toString() + QStringLiteral(", ") + text
                                                  : text);
    }
    writeLine(QJsonDocument(QJsonObject{
                                {QStringLiteral("seq"), request.seq},
                                {QStringLiteral("connection"), request.connection},
                                {QStringLiteral("method"), QString::fromLatin1(request.method)},
                                {QStringLiteral("path"), QString::fromUtf8(request.path)},
                                {QStringLiteral("headers"), headers},
                                {QStringLiteral("body"), QString::fromUtf8(request.body)},
                            })
                  .toJson(QJsonDocument::Compact));
}

void RequestLog::event(const QString& name, int connection, int seq, const QString& detail)
{
    QJsonObject o{{QStringLiteral("event"), name}, {QStringLiteral("connection"), connection}};
    // Request numbers start at 1, so 0 means the event belongs to no request and the field is left
    // out.
    if (seq > 0)
        o.insert(QStringLiteral("seq"), seq);
    if (!detail.isEmpty())
        o.insert(QStringLiteral("detail"), detail);
    writeLine(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

void RequestLog::writeLine(const QByteArray& line)
{
    if (!file_.isOpen())
        return;
    // Compact JSON escapes line breaks inside strings, so a body of several lines still takes up
    // one line here.
    file_.write(line + '\n');
    file_.flush();
}

} // namespace mendra::fixd
