#pragma once
#include "shell/InstanceMessage.h"

#include <QLocalServer>
#include <QObject>
#include <QString>

#include <functional>

namespace mendra {

// One running program per user. The first launch serves a local socket in a folder only the user can enter; a
// later launch hands its request (open again, or a URL of the program's own scheme) to it and ends. The server
// takes only peers of the same user and only the two messages of InstanceMessage. GUI thread only.
class SingleInstance final : public QObject {
    Q_OBJECT
public:
    enum class Role { first, forwarded, failed };

    static constexpr int forwardTimeoutMs = 2000;
    static constexpr int readTimeoutMs = 2000;

    // $XDG_RUNTIME_DIR/mendra/instance; without a runtime folder, a folder of the user's own under the temporary
    // folder. Nothing when no private folder can be had.
    static std::optional<QString> defaultSocketPath();

    explicit SingleInstance(QString socketPath, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Hands `message` to a running instance, or becomes the running instance. A socket left behind by a program
    // that ended without closing it is taken over.
    Role claim(const InstanceMessage& message, QString* whyNot = nullptr);

    // Each accepted message, on the GUI thread.
    std::function<void(const InstanceMessage&)> onMessage;

    const QString& socketPath() const { return path_; }

private:
    bool forward(const InstanceMessage& message);
    bool listen(QString* whyNot);
    void accept();

    QString path_;
    QLocalServer server_;
};

} // namespace mendra
