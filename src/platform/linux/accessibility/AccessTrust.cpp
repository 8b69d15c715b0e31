/*
 * Finds the first obstacle to desktop access and puts it into words. The check goes from the
 * session and the display, through the X server's extensions, to the accessibility bus, and stops
 * at the first failure, so the extension queries can rely on a display being there. No result is
 * kept between calls, so each check asks again.
 */
#include "accessibility/AccessTrust.h"

#include "accessibility/AccessibilityBus.h"
#include "accessibility/AtspiConnection.h"
#include "session/X11Display.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>

namespace mendra {

QString describe(AccessProblem problem)
{
    switch (problem) {
    case AccessProblem::none:
        return QStringLiteral("trusted");
    case AccessProblem::waylandSession:
        return QStringLiteral("Wayland session: key triggers and writing into other applications need an X11 session");
    case AccessProblem::noDisplay:
        return QStringLiteral("no X display");
    case AccessProblem::noXTest:
        return QStringLiteral("the X server has no XTest extension");
    case AccessProblem::noXInput22:
        return QStringLiteral("the X server has no XInput 2.2");
    case AccessProblem::noAccessibilityBus:
        return QStringLiteral("no accessibility bus");
    case AccessProblem::accessibilityOff:
        return QStringLiteral("accessibility is switched off for this session");
    }
    // Only a value outside the enumeration gets here; with no default label, compilers can warn
    // when a new problem lacks its text.
    return {};
}

AccessProblem AccessTrust::check()
{
    if (isWaylandSession())
        return AccessProblem::waylandSession;
    if (!display_)
        return AccessProblem::noDisplay;
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    if (!XTestQueryExtension(display_->get(), &event, &error, &major, &minor))
        return AccessProblem::noXTest;
    int opcode = 0;
    if (!XQueryExtension(display_->get(), "XInputExtension", &opcode, &event, &error))
        return AccessProblem::noXInput22;
    // XIQueryVersion reads these as the version the client supports and overwrites them with the
    // server's answer, so the XTest numbers must be replaced first. An answer of 2.0 fails on the
    // minor number, 2.2 passes.
    major = 2;
    minor = 2;
    if (XIQueryVersion(display_->get(), &major, &minor) != Success || major < 2 || (major == 2 && minor < 2))
        return AccessProblem::noXInput22;
    if (!connection_.ensureConnected())
        return AccessProblem::noAccessibilityBus;
    // An unknown state counts as off: the comparison holds for an empty optional as well as for
    // false.
    if (bus_.isEnabled() != true)
        return AccessProblem::accessibilityOff;
    return AccessProblem::none;
}

} // namespace mendra
