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
    // Whether this program's own window is the one in front.
    bool ownsFront() const;

private:
    std::optional<AppIdentity> lookUp() const;

    const X11Display* display_;
    const EventTurns* turns_;
    mutable TurnCache<std::optional<AppIdentity>> current_;
    // The last window found in front, its process and its class. A client sets its window's class before
    // mapping it and a process never gets a window id it had before, so while the window in front has this id
    // and this process, its class need not be asked again.
    struct Known {
        X11Display::WindowId window = 0;
        unsigned long pid = 0;
        std::optional<QString> bundleID;
    };
    mutable std::optional<Known> known_;
};

} // namespace mendra
