/*
 * Accepts connections on the loopback address and answers each request from a script first, then
 * from built-in routes. An accepted socket is wrapped in an HttpConnection, which hands over
 * parsed requests by signal; handle logs the request, picks the answer and gives it back to the
 * same connection. The log is held by reference and must outlive the service. Call listen before
 * origin, because the port is read from the listening server. When the request limit is reached,
 * listening ends and finished follows shortly after.
 */
#include "FixService.h"

#include "DemoCorrections.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTimer>

namespace mendra::fixd {

namespace {

ScriptedAnswer json(int status, const QJsonObject& body)
{
    ScriptedAnswer answer;
    answer.status = status;
    answer.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    return answer;
}

QByteArray newDeviceKey()
{
    // Takes 128 random bits from the system generator. The halves are written in hex without
    // leading zeros, so the length of a key varies.
    quint64 words[2];
    QRandomGenerator::system()->fillRange(words);
    return "dk-" + QByteArray::number(words[0], 16) + QByteArray::number(words[1], 16);
}

} // namespace

FixService::FixService(Options options, RequestLog& log, QObject* parent)
    : QObject(parent), options_(std::move(options)), log_(log)
{
    if (options_.tls) {
        auto tlsServer = std::make_unique<QSslServer>();
        tlsServer->setSslConfiguration(*options_.tls);
        connect(tlsServer.get(), &QSslServer::errorOccurred, this, [this](QSslSocket*, QAbstractSocket::SocketError e) {
            log_.event(QStringLiteral("tlsError"), 0, 0, QString::number(int(e)));
        });
        server_ = std::move(tlsServer);
    } else {
        server_ = std::make_unique<QTcpServer>();
    }
    // This signal comes once a connection is in the pending queue, so with TLS accept sees sockets
    // whose handshake is already done.
    connect(server_.get(), &QTcpServer::pendingConnectionAvailable, this, &FixService::accept);
}

bool FixService::listen(quint16 port, QString* error)
{
    if (!server_->listen(QHostAddress::LocalHost, port)) {
        *error = server_->errorString();
        return false;
    }
    return true;
}

QByteArray FixService::origin() const
{
    return (options_.tls ? "https" : "http") + QByteArrayLiteral("://127.0.0.1:") + QByteArray::number(port());
}

void FixService::accept()
{
    while (server_->hasPendingConnections()) {
        QTcpSocket* socket = server_->nextPendingConnection();
        if (!socket)
            continue;
        auto* connection = new HttpConnection(socket, ++connections_, this);
        log_.event(QStringLiteral("connected"), connection->id());
        connect(connection, &HttpConnection::requestReceived, this,
                [this, connection](const HttpRequest& request) { handle(connection, request); });
        connect(connection, &HttpConnection::abandoned, this,
                [this, connection](int seq) { log_.event(QStringLiteral("abandoned"), connection->id(), seq); });
        // The connection emits closed from within its own code, so its deletion has to wait until
        // control is back in the event loop.
        connect(connection, &HttpConnection::closed, connection, &QObject::deleteLater);
    }
}

void FixService::handle(HttpConnection* connection, const HttpRequest& request)
{
    log_.request(request);
    auto scripted = options_.script.take(request.method, request.path, origin());
    connection->respond(scripted ? *scripted : defaultAnswer(request));
    // Requests are counted as they arrive, scripted or not, even if their answer is delayed. With
    // a limit of 3, the third is still answered, since close() ends listening but leaves accepted
    // sockets open.
    if (++requests_ >= options_.maxRequests) {
        server_->close();
        // Let the last answers leave before the process ends.
        QTimer::singleShot(200, this, &FixService::finished);
    }
}

ScriptedAnswer FixService::defaultAnswer(const HttpRequest& request) const
{
    if (request.method == "GET" && request.path == "/health")
        return json(200, {{QStringLiteral("ok"), true}});
    if (request.method == "POST" && request.path == "/v1/devices")
        return json(200, {{QStringLiteral("key"), QString::fromLatin1(newDeviceKey())}});
    if (request.method == "POST" && request.path == "/v1/fix") {
        const QByteArray auth = request.header("authorization");
        // The prefix with its space is 7 characters long, so at least one more must follow:
        // "Bearer x" has 8 and passes.
        if (!auth.startsWith("Bearer ") || auth.size() <= 7)
            return json(401, {{QStringLiteral("error"), QStringLiteral("unauthorized")}});
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        // A body that is not a JSON object reads as an empty object, so it too ends here with 400.
        if (!body.value(QStringLiteral("text")).isString() || !body.value(QStringLiteral("lang")).isString())
            return json(400, {{QStringLiteral("error"), QStringLiteral("bad_request")}});
        QStringList keep;
        // A missing list gives no entries, and an entry that is not a string becomes an empty one,
        // which equals no word.
        for (const QJsonValue& word : body.value(QStringLiteral("keep")).toArray())
            keep.append(word.toString());
        const QString text = body.value(QStringLiteral("text")).toString();
        const DemoFix fix = demoCorrect(text, keep);
        const QString lang = body.value(QStringLiteral("lang")).toString();
        // A request for "auto" is answered as "en" and other languages are echoed; a missing or
        // non-numeric pass is reported as 1.
        return json(200, {
                             {QStringLiteral("fixed"), fix.fixed},
                             {QStringLiteral("changed"), fix.fixed != text},
                             {QStringLiteral("lang"), lang == QStringLiteral("auto") ? QStringLiteral("en") : lang},
                             {QStringLiteral("pass_applied"), body.value(QStringLiteral("pass")).toInt(1)},
                             {QStringLiteral("edits"), fix.edits},
                         });
    }
    return json(404, {{QStringLiteral("error"), QStringLiteral("not_found")}});
}

} // namespace mendra::fixd
