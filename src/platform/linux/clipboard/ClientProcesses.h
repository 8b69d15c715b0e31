#pragma once
#include <QList>
#include <QtGlobal>

#include <optional>

#include <xcb/xcb.h>

namespace mendra {

class XcbConnection;

// Which process is behind another X client, as the X server knows it (the X-Resource extension): the server
// reads it from the client's local socket. Asked afresh each time: a client's slot, and so its windows' ids, go to
// the next client once it leaves. Thread of the connection only.
class ClientProcesses {
public:
    explicit ClientProcesses(XcbConnection& connection) : connection_(connection) {}

    // The process of the client that made `resource` (one of its windows), with one round trip; nothing where the
    // server cannot tell: no such extension, a client over the network, or one that has gone.
    std::optional<qint32> of(quint32 resource);
    // The same in two halves, so that other requests go out while the server answers: `ask` sends the question,
    // `answer` waits for its answer, and `forget` drops one not wanted after all. Each question is answered or
    // forgotten once.
    struct Question {
        bool sent = false;
        unsigned int sequence = 0;
    };
    Question ask(quint32 resource);
    std::optional<qint32> answer(Question question);
    void forget(Question question);
    // Whether some client of the server runs in process `pid`, with one round trip; false where the server cannot
    // tell. A program in a sandbox or behind a proxy is known by another number on the bus than here.
    bool anyClientIn(qint32 pid);

private:
    bool usable();
    // The processes of `client` (any of its resources), or of every client for 0.
    QList<qint32> processesOf(quint32 client);
    QList<qint32> processesIn(Question question);

    XcbConnection& connection_;
    std::optional<bool> usable_; // the server has the extension, in a version that names processes
};

} // namespace mendra
