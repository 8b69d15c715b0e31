#include "KeyProbeTap.h"

#include "X11Connection.h"
#include "X11Display.h"
#include "X11RawInput.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace mendra {

bool KeyProbeTap::canCreateActiveTap()
{
    // Under Wayland the X server sees keys only while one of its own windows has the focus.
    if (isWaylandSession())
        return false;
    const auto connection = X11Connection::open();
    if (!connection)
        return false;
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    if (!XTestQueryExtension(connection->display(), &event, &error, &major, &minor))
        return false;
    if (!X11RawInput::select(*connection))
        return false;
    // A key nobody uses, with a modifier hardly anyone has.
    int minKeycode = 0;
    int maxKeycode = 0;
    XDisplayKeycodes(connection->display(), &minKeycode, &maxKeycode);
    const XKeyCode trial(static_cast<quint8>(maxKeycode));
    if (connection->grabKey(trial, Mod3Mask, false, true))
        return false;
    connection->ungrabKey(trial, Mod3Mask);
    return true;
}

} // namespace mendra
