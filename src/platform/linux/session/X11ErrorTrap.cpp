#include "session/X11ErrorTrap.h"

#include <X11/Xlib.h>

namespace mendra {

namespace {
X11ErrorTrap* innermost = nullptr;
}

struct X11ErrorTrapHandler {
    static int handle(Display* display, XErrorEvent* event)
    {
        X11ErrorTrap* outermost = nullptr;
        for (X11ErrorTrap* trap = innermost; trap; trap = trap->outer_) {
            outermost = trap;
            if (trap->display_ != display)
                continue;
            if (!trap->error_)
                trap->error_ = event->error_code;
            return 0;
        }
        const auto previous = outermost ? reinterpret_cast<XErrorHandler>(outermost->previous_) : nullptr;
        return previous ? previous(display, event) : 0;
    }
};

X11ErrorTrap::X11ErrorTrap(Display* display) : display_(display), outer_(innermost)
{
    innermost = this;
    // Only the outermost trap replaces the handler; inner ones share it.
    if (!outer_)
        previous_ = reinterpret_cast<void (*)()>(XSetErrorHandler(&X11ErrorTrapHandler::handle));
    // Answers to requests sent before the trap are caught too, rather than ending the process.
    XSync(display_, False);
    error_.reset();
}

X11ErrorTrap::~X11ErrorTrap()
{
    XSync(display_, False);
    if (!outer_)
        XSetErrorHandler(reinterpret_cast<XErrorHandler>(previous_));
    innermost = outer_;
}

std::optional<unsigned char> X11ErrorTrap::sync()
{
    XSync(display_, False);
    return error_;
}

} // namespace mendra
