#pragma once
#include "X11Display.h"
#include "fix/AppIdentity.h"

#include <optional>

namespace mendra {

// The application in front: the window manager's active window (_NET_ACTIVE_WINDOW), else the client window
// that holds the input focus. Its process comes from _NET_WM_PID; the class part of WM_CLASS stands for the
// bundle identifier. GUI thread only.
class FrontApplication {
public:
    // Without a display there is never an application in front.
    explicit FrontApplication(const X11Display* display) : display_(display) {}

    std::optional<AppIdentity> current() const;
    std::optional<X11Display::WindowId> window() const;
    // Whether this program's own window is the one in front.
    bool ownsFront() const;

private:
    const X11Display* display_;
};

} // namespace mendra
