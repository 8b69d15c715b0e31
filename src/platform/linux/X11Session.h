#pragma once
#include <QByteArray>
#include <QString>

namespace mendra {

// Whether this desktop session lets the program watch the keyboard and type into other applications: an X11
// session whose server has XTEST and XInput 2.2. Under Wayland native applications are out of reach, so the answer
// is no there even when an X display is around for older applications.
namespace X11Session {

struct Readiness {
    bool usable = false;
    QString reason; // empty when usable
    bool operator==(const Readiness&) const = default;
};

// From the environment alone: a display is set and the session is no Wayland one.
Readiness fromEnvironment(const QByteArray& display, const QByteArray& waylandDisplay, const QByteArray& sessionType);
// The environment of this process, then the server's extensions.
Readiness check();

// An active key tap can be created: the session is usable, raw key events can be selected on the root window,
// and a trial grab that freezes the keyboard is accepted (it is released at once).
bool canCreateActiveTap();

} // namespace X11Session
} // namespace mendra
