#pragma once
#include "shell/WindowActivator.h"

namespace mendra {

class X11Display;

// Activation on X11. With a window manager, the request goes to it as the desktop's own pager sends it (a user's
// choice, which focus-stealing prevention lets through), stamped with the server's time now; without one, the
// window is raised and given the input focus directly.
class X11WindowActivator final : public WindowActivator {
public:
    // The display may be absent (nothing is done then) and must outlive the activator.
    explicit X11WindowActivator(const X11Display* display) : display_(display) {}

    void activate(quintptr window) override;

private:
    const X11Display* display_;
};

} // namespace mendra
