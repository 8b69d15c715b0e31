#pragma once
#include <QString>

namespace mendra {

class AccessibilityBus;
class AtspiConnection;
class X11Display;

// What stands between this program and the desktop access it needs; `none` means trusted.
enum class AccessProblem {
    none,
    waylandSession,      // key watching and synthetic input reach only X11 programs
    noDisplay,           // no X server to talk to
    noXTest,             // the X server cannot take synthetic key presses
    noXInput22,          // the X server cannot report raw key events (XInput 2.2)
    noAccessibilityBus,  // no accessibility bus answers
    accessibilityOff,    // the bus is there but accessibility is switched off for the session
};

// A short description of the problem for logs and the setup's explanations.
QString describe(AccessProblem problem);

// Whether the program is trusted for accessibility on this desktop: an X11 session whose server offers XTest
// and XInput 2.2, with an accessibility bus that answers and has accessibility switched on. GUI thread only.
class AccessTrust {
public:
    AccessTrust(const X11Display* display, const AccessibilityBus& bus, AtspiConnection& connection)
        : display_(display), bus_(bus), connection_(connection)
    {
    }

    AccessProblem check();
    bool isTrusted() { return check() == AccessProblem::none; }

private:
    const X11Display* display_;
    const AccessibilityBus& bus_;
    AtspiConnection& connection_;
};

} // namespace mendra
