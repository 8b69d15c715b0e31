#pragma once
#include "HttpConnection.h"

#include <QFile>
#include <QString>

namespace mendra::fixd {

// What the service saw, one JSON object a line, flushed at once so that a test can read it while the
// service runs: {"seq", "connection", "method", "path", "headers": {lower-case name: value}, "body"} for a
// request, {"event": "connected"|"abandoned"|"tlsError", ...} for what happened to connections.
class RequestLog {
public:
    // An empty path records nothing.
    bool open(const QString& path, QString* error);

    void request(const HttpRequest& request);
    void event(const QString& name, int connection, int seq = 0, const QString& detail = {});

private:
    void writeLine(const QByteArray& line);
    QFile file_;
};

} // namespace mendra::fixd
