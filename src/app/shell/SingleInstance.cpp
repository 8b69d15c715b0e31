/*
 * Decides at launch whether this process serves the local socket or passes its message to the one
 * that does. claim() tries as a client first, then as a server, and removes the socket file only
 * after both fail. Once listening, accept() gives each connection its own buffer and time limit,
 * and takes one newline-ended message from it.
 */
#include "shell/SingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mendra {

namespace {

// A folder that exists, is the user's own and admits nobody else.
bool privateFolder(const QString& path)
{
    if (!QDir().mkpath(path))
        return false;
    struct stat info {};
    // mkpath also succeeds on a folder that was already there, so its owner is checked; lstat sees
    // a symbolic link as a link, which fails S_ISDIR.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
        return false;
    return ::chmod(QFile::encodeName(path).constData(), 0700) == 0;
}

bool peerIsThisUser(const QLocalSocket& socket)
{
    struct ucred credentials {};
    socklen_t length = sizeof credentials;
    const int fd = int(socket.socketDescriptor());
    // The uid is the one the kernel recorded for the peer, not something the peer sends.
    return fd >= 0 && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0
        && credentials.uid == ::getuid();
}

} // namespace

std::optional<QString> SingleInstance::defaultSocketPath()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // The uid keeps users apart in the shared temporary folder: uid 1000 gets mendra-1000.
    const QString folder = !runtime.isEmpty() && QFileInfo(runtime).isDir()
        ? runtime + QStringLiteral("/mendra")
        : QDir::tempPath() + QStringLiteral("/mendra-%1").arg(::getuid());
    if (!privateFolder(folder))
        return std::nullopt;
    return folder + QStringLiteral("/instance");
}

SingleInstance::SingleInstance(QString socketPath, QObject* parent) : QObject(parent), path_(std::move(socketPath))
{
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &SingleInstance::accept);
}

SingleInstance::~SingleInstance() = default;

// The text in whyNot counts only with Role::failed: a first listen may set it before the second
// forward succeeds.
SingleInstance::Role SingleInstance::claim(const InstanceMessage& message, QString* whyNot)
{
    if (forward(message))
        return Role::forwarded;
    if (listen(whyNot))
        return Role::first;
    if (server_.serverError() != QAbstractSocket::AddressInUseError)
        return Role::failed;
    // Another launch may have started serving just now; else the socket is a leftover.
    if (forward(message))
        return Role::forwarded;
    QLocalServer::removeServer(path_);
    return listen(whyNot) ? Role::first : Role::failed;
}

bool SingleInstance::forward(const InstanceMessage& message)
{
    QLocalSocket socket;
    socket.connectToServer(path_);
    // These waits block without an event loop, each with its own limit, so one call can take about
    // three times forwardTimeoutMs.
    if (!socket.waitForConnected(forwardTimeoutMs))
        return false;
    socket.write(message.encode());
    if (!socket.waitForBytesWritten(forwardTimeoutMs))
        return false;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(forwardTimeoutMs);
    return true;
}

bool SingleInstance::listen(QString* whyNot)
{
    if (server_.listen(path_))
        return true;
    if (whyNot)
        *whyNot = server_.errorString();
    return false;
}

void SingleInstance::accept()
{
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsThisUser(*socket)) {
            socket->abort();
            continue;
        }
        struct Line {
            QByteArray data;
            bool done = false;
        };
        // Shared because the lambda is copied into the connection, and both copies must fill the
        // same buffer.
        auto line = std::make_shared<Line>();
        QPointer<SingleInstance> self(this);
        const auto read = [self, socket, line] {
            if (line->done)
                return;
            // Reads at most one byte past maxBytes in total; reaching that without a newline ends
            // the wait, and nothing is decoded.
            line->data.append(socket->read(InstanceMessage::maxBytes + 1 - line->data.size()));
            const qsizetype end = line->data.indexOf('\n');
            if (end < 0 && line->data.size() <= InstanceMessage::maxBytes)
                return;
            line->done = true;
            const auto message = end >= 0 ? InstanceMessage::decode(line->data.left(end + 1)) : std::nullopt;
            socket->disconnectFromServer();
            if (message && self && self->onMessage)
                self->onMessage(*message);
        };
        connect(socket, &QLocalSocket::readyRead, socket, read);
        // A peer that never finishes its line is dropped.
        QTimer::singleShot(readTimeoutMs, socket, [socket] { socket->abort(); });
        // Bytes that came before readyRead was connected might raise no further signal.
        if (socket->bytesAvailable() > 0)
            read();
    }
}

} // namespace mendra
