#pragma once
#include "HttpConnection.h"
#include "RequestLog.h"
#include "ServiceScript.h"

#include <QObject>
#include <QSslConfiguration>
#include <QSslServer>

#include <memory>
#include <optional>

namespace mendra::fixd {

// The local fixing service: HTTPS on 127.0.0.1 only (plain HTTP there when asked, for the loopback base URL an
// end-to-end build accepts). Scripted answers come first; otherwise it registers
// devices (a fresh key each time), fixes text with the demo table for any bearer key, and answers health.
// It stops taking requests after `maxRequests` and reports `finished`.
class FixService : public QObject {
    Q_OBJECT
public:
    struct Options {
        std::optional<QSslConfiguration> tls; // certificate and private key of the server; none: plain HTTP
        ServiceScript script;
        int maxRequests = 200;
    };

    FixService(Options options, RequestLog& log, QObject* parent = nullptr);

    bool listen(quint16 port, QString* error);
    quint16 port() const { return server_->serverPort(); }
    QByteArray origin() const;

signals:
    void finished();

private:
    void accept();
    void handle(HttpConnection* connection, const HttpRequest& request);
    ScriptedAnswer defaultAnswer(const HttpRequest& request) const;

    Options options_;
    RequestLog& log_;
    std::unique_ptr<QTcpServer> server_;
    int connections_ = 0;
    int requests_ = 0;
};

} // namespace mendra::fixd
