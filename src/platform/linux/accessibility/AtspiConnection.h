#pragma once
#include "accessibility/AtspiBoxLooks.h"
#include "accessibility/AtspiTextInsertions.h"
#include "session/EventTurns.h"

#include <QObject>

#include <memory>

class QTimer;

namespace mendra {

class AccessibilityBus;

// The process's one connection to the accessibility bus through libatspi. libatspi keeps global state and is
// not thread-safe: the connection is made, used and dropped on the GUI thread only, and at most one object of
// this class exists at a time. A connection is attempted only once the bus's address is known (so libatspi
// never waits on a missing bus), and again on a later use after it failed or the bus went away.
class AtspiConnection {
public:
    explicit AtspiConnection(const AccessibilityBus& bus);
    ~AtspiConnection();
    AtspiConnection(const AtspiConnection&) = delete;
    AtspiConnection& operator=(const AtspiConnection&) = delete;

    // Connects when not connected; true while a connection stands. Off the GUI thread always false.
    bool ensureConnected();
    // Whether a connection stands now; tries nothing.
    bool isConnected() const;
    // Grows each time a new connection is made; listeners registered under an older one are gone.
    quint64 generation() const { return generation_; }
    // The event loop's turns, within which what is read of an application may be read once.
    EventTurns& turns() { return turns_; }
    // This turn's looks at text boxes.
    AtspiBoxLooks& looks() { return looks_; }
    // The text applications report put into their boxes.
    AtspiTextInsertions& insertions() { return insertions_; }

private:
    void drop();

    const AccessibilityBus& bus_;
    void* connection_ = nullptr; // the libatspi bus connection while connected
    quint64 generation_ = 0;
    std::unique_ptr<QTimer> glibPump_;
    EventTurns turns_;
    AtspiBoxLooks looks_{turns_};
    AtspiTextInsertions insertions_{*this};
};

// Bounds every accessibility call made while it lives: a call to an application that does not answer in
// time fails instead of blocking the GUI thread. Scopes nest: an inner scope never loosens an outer bound, and
// the outer bound comes back at its end.
class MessagingTimeout {
public:
    static constexpr int boxReadMs = 300; // focus and box reads and writes
    static constexpr int caretMs = 150;   // locating the caret for the pill

    explicit MessagingTimeout(int milliseconds);
    ~MessagingTimeout();
    // The bound in force now, for calls made on the bus directly rather than through libatspi.
    static int currentMs();
    MessagingTimeout(const MessagingTimeout&) = delete;
    MessagingTimeout& operator=(const MessagingTimeout&) = delete;

private:
    int previous_;
};

// True on the thread that runs the application's event loop.
bool onGuiThread();

} // namespace mendra
