#pragma once
#include "fix/AppIdentity.h"
#include "session/EventTurns.h"
#include "session/X11Display.h"

#include <optional>

namespace mendra {

// The application in front: the window manager's active window (_NET_ACTIVE_WINDOW), else the client window
// that holds the input focus. Its process comes from _NET_WM_PID; the class part of WM_CLASS stands for the
// bundle identifier. Given the event loop's turns, it is looked up once a turn. GUI thread only.
class FrontApplication {
public:
    // Without a display there is never an application in front. `turns` must outlive this object.
    explicit FrontApplication(const X11Display* display, const EventTurns* turns = nullptr)
        : display_(display), turns_(turns)
    {
    }

    std::optional<AppIdentity> current() const;
    std::optional<X11Display::WindowId> window() const;
    // The class part of the WM_CLASS of the window in front, whether or not that names its process; nothing when
    // there is no such window or it names no class. Asked anew each time.
    std::optional<QString> windowClass() const;
    // Whether this program's own window is the one in front.
    bool ownsFront() const;

private:
    std::optional<AppIdentity> lookUp() const;

    const X11Display* display_;
    const EventTurns* turns_;
    mutable TurnCache<std::optional<AppIdentity>> current_;
};

} // namespace mendra
