#include "keyboard/KeyProbeTap.h"

#include "keyboard/X11KeyGrab.h"
#include "keyboard/X11RawInput.h"
#include "session/X11Connection.h"
#include "session/X11Display.h"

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
    // The key tap's own grab, tried on a key nobody uses and released at once.
    int minKeycode = 0;
    int maxKeycode = 0;
    XDisplayKeycodes(connection->display(), &minKeycode, &maxKeycode);
    const auto grab = X11KeyGrab::open();
    return grab && !grab->grab({XKeyCode(static_cast<quint8>(maxKeycode))});
}

} // namespace mendra
