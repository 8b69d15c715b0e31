#pragma once
#include "ServiceScript.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QTcpSocket>

namespace mendra::fixd {

// One HTTP/1.1 request as it arrived. Header names are lower-cased (they are case-insensitive on the wire).
struct HttpRequest {
    int seq = 0;
    int connection = 0;
    QByteArray method;
    QByteArray path;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    QByteArray header(const QByteArray& lowerName) const;
};

// Reads requests off one connection (TLS, or plain on loopback), one at a time (keep-alive, Content-Length bodies, no pipelining
// ahead of an answer), and writes the answers it is given.
class HttpConnection : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype maxHeaderBytes = 64 * 1024;
    static constexpr qsizetype maxBodyBytes = 1024 * 1024;

    HttpConnection(QTcpSocket* socket, int id, QObject* parent = nullptr);

    int id() const { return id_; }
    // Answers the request in hand (after its delay) and goes on with the next one.
    void respond(const ScriptedAnswer& answer);

signals:
    void requestReceived(const mendra::fixd::HttpRequest& request);
    // The peer went away while an answer was still owed.
    void abandoned(int seq);
    void closed();

private:
    void readMore();
    void send(const ScriptedAnswer& answer);

    QPointer<QTcpSocket> socket_;
    int id_;
    QByteArray buffer_;
    int pendingSeq_ = 0; // the request awaiting its answer; 0 when none
    bool answered_ = true;
};

// A new request number, shared by all connections of a service.
int nextRequestSeq();

} // namespace mendra::fixd
