#pragma once
#include "support/CancelToken.h"

#include <QHash>
#include <QString>
#include <QTimer>

namespace mendra {

class AtspiConnection;

// The text applications on the accessibility bus report put into their boxes, listened for only while someone
// waits for it and a little after: while anyone listens, every application sends an event for every change of
// text, every key typed included. GUI thread only; made by the connection, which outlives it.
class AtspiTextInsertions {
public:
    explicit AtspiTextInsertions(AtspiConnection& connection);
    ~AtspiTextInsertions();
    AtspiTextInsertions(const AtspiTextInsertions&) = delete;
    AtspiTextInsertions& operator=(const AtspiTextInsertions&) = delete;

    // A token cancelled at the next insertion the application on bus name `busName` reports; never cancelled
    // when the bus cannot be listened to. Listening starts with the first ask.
    CancelToken next(const QString& busName);
    // Whether the events are listened for now.
    bool listening() const { return listener_ != nullptr; }

    // How long the listening lasts after the last ask.
    static constexpr int lingerMs = 3000;

    // From the event callback.
    void noteInserted(const QString& busName);

private:
    bool listen();
    void stop();

    AtspiConnection& connection_;
    void* listener_ = nullptr; // the libatspi event listener
    quint64 generation_ = 0;
    QHash<QString, CancelToken> waits_;
    QTimer linger_;
};

} // namespace mendra
