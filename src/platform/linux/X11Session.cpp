/*
 * Decides whether the session can be used, from the cheapest test to the most telling one:
 * environment variables, then opening the display, then XTEST and raw key events. The first
 * failure ends the check and supplies the reason. canCreateActiveTap() goes one step further and
 * tries a real grab. Each check opens its own connection, which is closed when the check returns.
 */
#include "X11Session.h"

#include "X11Connection.h"
#include "X11RawInput.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace mendra::X11Session {

Readiness fromEnvironment(const QByteArray& display, const QByteArray& waylandDisplay, const QByteArray& sessionType)
{
    // Wayland is tested before the display, because such a session often sets both: DISPLAY ":0"
    // with WAYLAND_DISPLAY "wayland-0" is refused with the Wayland reason.
    if (!waylandDisplay.isEmpty() || sessionType.compare("wayland", Qt::CaseInsensitive) == 0)
        return {false, QStringLiteral("This is a Wayland session: key triggers and fixes need an X11 session.")};
    if (display.isEmpty())
        return {false, QStringLiteral("No X display is set: key triggers and fixes need an X11 session.")};
    return {true, {}};
}

namespace {

Readiness fromServer(X11Connection& connection)
{
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    if (!XTestQueryExtension(connection.display(), &event, &error, &major, &minor))
        return {false, QStringLiteral("The X server has no XTEST extension, so keys cannot be sent.")};
    QString whyNot;
    if (!X11RawInput::select(connection, &whyNot))
        return {false, QStringLiteral("The X server cannot report keys (%1).").arg(whyNot)};
    return {true, {}};
}

// The connection is handed out through the parameter so that the caller can go on using it. It
// stays null when the environment or the opening fails, so it may be used only after a usable
// answer.
Readiness openAndCheck(std::unique_ptr<X11Connection>& connection)
{
    Readiness status = fromEnvironment(qgetenv("DISPLAY"), qgetenv("WAYLAND_DISPLAY"), qgetenv("XDG_SESSION_TYPE"));
    if (!status.usable)
        return status;
    QString whyNot;
    connection = X11Connection::open(&whyNot);
    if (!connection)
        return {false, QStringLiteral("The X display cannot be opened.")};
    return fromServer(*connection);
}

} // namespace

Readiness check()
{
    std::unique_ptr<X11Connection> connection;
    return openAndCheck(connection);
}

bool canCreateActiveTap()
{
    std::unique_ptr<X11Connection> connection;
    if (!openAndCheck(connection).usable)
        return false;
    // A key nobody uses, with a modifier hardly anyone has.
    int minKeycode = 0;
    int maxKeycode = 0;
    XDisplayKeycodes(connection->display(), &minKeycode, &maxKeycode);
    // The highest key code the server allows serves as the trial key.
    const XKeyCode trial(static_cast<quint8>(maxKeycode));
    // A true result here means the grab was refused, so there is nothing to release on that path.
    if (connection->grabKey(trial, Mod3Mask, false, true))
        return false;
    connection->ungrabKey(trial, Mod3Mask);
    return true;
}

} // namespace mendra::X11Session
