#include "session/X11WindowActivator.h"

#include "session/X11Display.h"
#include "session/X11ErrorTrap.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace mendra {

namespace {

// The server's time now: the time stamp of a property change we make on the window (Qt's own last event time
// may be older than the other program's last input, which the window manager would prefer).
Time serverTime(Display* display, Window window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return CurrentTime;
    XSelectInput(display, window, attributes.your_event_mask | PropertyChangeMask);
    const Atom stamp = XInternAtom(display, "_MENDRA_TIME_STAMP", False);
    XChangeProperty(display, window, stamp, XA_STRING, 8, PropModeAppend, nullptr, 0);
    // The server queues the notice before it answers the round trip.
    XSync(display, False);
    XEvent event;
    const bool stamped = XCheckWindowEvent(display, window, PropertyChangeMask, &event);
    XSelectInput(display, window, attributes.your_event_mask);
    return stamped ? event.xproperty.time : CurrentTime;
}

} // namespace

void X11WindowActivator::activate(quintptr window)
{
    if (!display_ || !window)
        return;
    Display* display = display_->get();
    const Window target = static_cast<Window>(window);
    X11ErrorTrap trap(display);
    if (!display_->cardinal(display_->root(), "_NET_SUPPORTING_WM_CHECK")) {
        XRaiseWindow(display, target);
        XSetInputFocus(display, target, RevertToParent, CurrentTime);
        trap.sync();
        return;
    }
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = target;
    message.xclient.message_type = display_->atom("_NET_ACTIVE_WINDOW");
    message.xclient.format = 32;
    message.xclient.data.l[0] = 2; // from a pager: the user's own choice
    message.xclient.data.l[1] = static_cast<long>(serverTime(display, target));
    message.xclient.data.l[2] = 0;
    XSendEvent(display, display_->root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &message);
    trap.sync();
}

} // namespace mendra
