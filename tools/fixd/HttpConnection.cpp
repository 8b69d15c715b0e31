/*
 * Turns the bytes of one socket into requests and writes back their answers, one at a time.
 * Incoming data gathers in a buffer; readMore cuts a complete request from it and emits it, and
 * the owner replies through respond, which leads to send, at once or after a delay. The answered
 * flag ties the two halves together: while an answer is owed, bytes are only stored, and send
 * calls readMore again to take up what has arrived meanwhile.
 */
#include "HttpConnection.h"

#include <QTimer>

namespace mendra::fixd {

namespace {

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 413: return "Content Too Large";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

} // namespace

int nextRequestSeq()
{
    static int seq = 0;
    return ++seq;
}

QByteArray HttpRequest::header(const QByteArray& lowerName) const
{
    // The first match wins, and a missing header gives an empty value.
    for (const auto& [name, value] : headers)
        if (name == lowerName)
            return value;
    return {};
}

HttpConnection::HttpConnection(QTcpSocket* socket, int id, QObject* parent)
    : QObject(parent), socket_(socket), id_(id)
{
    socket->setParent(this);
    connect(socket, &QTcpSocket::readyRead, this, &HttpConnection::readMore);
    connect(socket, &QTcpSocket::disconnected, this, [this] {
        if (!answered_)
            emit abandoned(pendingSeq_);
        // Set after the check so that a delayed answer coming due later is dropped by send.
        answered_ = true;
        emit closed();
    });
    // Bytes may have arrived before readyRead was connected. The deferred call picks them up, and
    // leaves the creator time to connect to requestReceived first.
    QTimer::singleShot(0, this, &HttpConnection::readMore);
}

void HttpConnection::readMore()
{
    if (!socket_)
        return;
    buffer_ += socket_->readAll();
    if (!answered_)
        return;
    const qsizetype headerEnd = buffer_.indexOf("\r\n\r\n");
    if (headerEnd < 0) {
        if (buffer_.size() > maxHeaderBytes)
            socket_->abort();
        return;
    }
    const QList<QByteArray> lines = buffer_.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.front().trimmed().split(' ');
    if (requestLine.size() != 3 || !requestLine[2].startsWith("HTTP/1.")) {
        socket_->abort();
        return;
    }
    HttpRequest request;
    request.connection = id_;
    request.method = requestLine[0];
    request.path = requestLine[1];
    qsizetype length = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = lines[i].left(colon).trimmed().toLower();
        const QByteArray value = lines[i].mid(colon + 1).trimmed();
        request.headers.append({name, value});
        if (name == "content-length")
            length = value.toLongLong();
    }
    if (length < 0 || length > maxBodyBytes) {
        socket_->abort();
        return;
    }
    // Nothing has been taken from the buffer yet, so the headers are parsed anew when more data
    // comes. With the blank line at 60 and a length of 20, 60 + 4 + 20 = 84 bytes are needed, and
    // those 84 are then removed.
    if (buffer_.size() < headerEnd + 4 + length)
        return; // the body is still coming
    request.body = buffer_.mid(headerEnd + 4, length);
    buffer_.remove(0, headerEnd + 4 + length);
    request.seq = nextRequestSeq();
    pendingSeq_ = request.seq;
    // Must come before the signal: a receiver may respond within it, and send ignores an answer
    // when none is owed.
    answered_ = false;
    emit requestReceived(request);
}

void HttpConnection::respond(const ScriptedAnswer& answer)
{
    if (answer.delayMs <= 0) {
        send(answer);
        return;
    }
    // The answer is copied because the caller's reference may be gone by then; the timer is tied
    // to this object and lapses with it.
    QTimer::singleShot(answer.delayMs, this, [this, answer] { send(answer); });
}

void HttpConnection::send(const ScriptedAnswer& answer)
{
    if (!socket_ || answered_)
        return;
    // Set before the socket is closed, so a deliberate drop is not reported as abandoned, and
    // before readMore, which would otherwise stop at this flag.
    answered_ = true;
    if (answer.drop) {
        socket_->disconnectFromHost();
        return;
    }
    QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reasonPhrase(answer.status) + "\r\n";
    head += "Content-Type: application/json\r\n";
    head += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
    head += "Connection: keep-alive\r\n";
    for (const auto& [name, value] : answer.headers)
        head += name + ": " + value + "\r\n";
    socket_->write(head + "\r\n" + answer.body);
    readMore(); // a request may already be waiting behind this one
}

} // namespace mendra::fixd
