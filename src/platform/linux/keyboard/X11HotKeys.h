#pragma once
#include "triggers/HotkeyAvailability.h"
#include "triggers/HotkeyCombo.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

typedef union _XEvent XEvent;

namespace mendra {

class X11Connection;

// Global keyboard shortcuts: each one a passive grab on the root window, on a connection of its own, in every
// Caps Lock and Num Lock variant. A key held down reports once, not once per repeat.
class X11HotKeys {
public:
    // Nothing without an X display.
    static std::unique_ptr<X11HotKeys> open(QString* whyNot = nullptr);
    ~X11HotKeys();

    // Grabs the shortcut. takenByApp when another client holds it, unknown when the server refused it otherwise
    // or the key has no place on the keyboard; then nothing stays grabbed. Adding a shortcut again replaces its
    // handler.
    HotkeyAvailability add(const HotkeyCombo& combo, std::function<void()> onKeyDown);
    void remove(const HotkeyCombo& combo);
    bool contains(const HotkeyCombo& combo) const { return handlers_.contains(combo); }

private:
    explicit X11HotKeys(std::unique_ptr<X11Connection> connection);
    void receive(XEvent& event);

    std::unique_ptr<X11Connection> connection_;
    QHash<HotkeyCombo, std::function<void()>> handlers_;
    QList<HotkeyCombo> down_;
};

// A trial grab of a shortcut on a short-lived connection, released at once: free, takenByApp on BadAccess, or the
// X error code (none when no display could be opened).
struct TrialGrab {
    HotkeyAvailability availability = HotkeyAvailability::unknown;
    int error = 0;
};
TrialGrab tryGrab(const HotkeyCombo& combo);

} // namespace mendra
