/*
 * Subscribes a connection to XInput raw events and translates those events into plain input
 * records. Selecting comes first, because it yields the extension opcode by which decoding
 * recognises its events. Decoding copies the fields it needs out of Xlib's event data, so a record
 * stays valid after that data is freed.
 */
#include "keyboard/X11RawInput.h"

#include "session/X11Connection.h"
#include "session/X11ErrorTrap.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

namespace mendra::X11RawInput {

std::optional<int> select(X11Connection& connection, QString* whyNot)
{
    Display* display = connection.display();
    int opcode = 0;
    int firstEvent = 0;
    int firstError = 0;
    if (!XQueryExtension(display, "XInputExtension", &opcode, &firstEvent, &firstError)) {
        if (whyNot)
            *whyNot = QStringLiteral("the X server has no XInput extension");
        return std::nullopt;
    }
    // These go in as the version this client speaks and come back as what the server supports: a
    // reply of 2.0 or 2.1 is refused, 2.2 or 3.0 would pass.
    int major = 2;
    int minor = 2;
    if (XIQueryVersion(display, &major, &minor) != Success || major < 2 || (major == 2 && minor < 2)) {
        if (whyNot)
            *whyNot = QStringLiteral("the X server lacks XInput 2.2");
        return std::nullopt;
    }

    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_RawKeyPress);
    XISetMask(bits, XI_RawKeyRelease);
    XISetMask(bits, XI_RawButtonPress);
    XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof(bits)), bits};
    {
        X11ErrorTrap trap(display);
        XISelectEvents(display, connection.root(), &mask, 1);
        // XISelectEvents is only queued by Xlib, so the sync inside this block makes a refusal
        // show up before the trap ends.
        if (trap.sync()) {
            if (whyNot)
                *whyNot = QStringLiteral("raw key events cannot be selected");
            return std::nullopt;
        }
    }
    connection.drain();
    return opcode;
}

std::optional<X11InputEvent> decode(X11Connection& connection, int opcode, XEvent& event)
{
    // All newer extensions share the GenericEvent type; the opcode tells XInput's events from the
    // others.
    if (event.type != GenericEvent || event.xcookie.extension != opcode)
        return std::nullopt;
    XGenericEventCookie* cookie = &event.xcookie;
    // Once the data is fetched it must be freed, which is why the cases below break instead of
    // returning.
    if (!XGetEventData(connection.display(), cookie))
        return std::nullopt;
    std::optional<X11InputEvent> input;
    const auto* raw = static_cast<const XIRawEvent*>(cookie->data);
    switch (cookie->evtype) {
    case XI_RawKeyPress:
    case XI_RawKeyRelease:
        input = X11InputEvent{};
        input->kind = cookie->evtype == XI_RawKeyPress ? X11InputEvent::Kind::keyPress
                                                       : X11InputEvent::Kind::keyRelease;
        input->key = XKeyCode(static_cast<quint8>(raw->detail));
        // Xlib's time may be 64 bits wide, but server time is a 32-bit millisecond count that
        // wraps after about 49.7 days.
        input->time = static_cast<quint32>(raw->time);
        input->source = raw->sourceid;
        break;
    case XI_RawButtonPress:
        input = X11InputEvent{};
        input->kind = X11InputEvent::Kind::buttonPress;
        input->button = raw->detail;
        input->time = static_cast<quint32>(raw->time);
        input->source = raw->sourceid;
        break;
    default:
        break;
    }
    XFreeEventData(connection.display(), cookie);
    return input;
}

} // namespace mendra::X11RawInput
