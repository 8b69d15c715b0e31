#pragma once
#include <optional>

typedef struct _XDisplay Display;

namespace mendra {

// Collects the X errors of one connection while it lives, in place of Xlib's default handler, which ends the
// process. Errors of other connections go on to the handler that was installed before. X calls happen on the GUI
// thread only, so traps nest but never race.
class X11ErrorTrap {
public:
    explicit X11ErrorTrap(Display* display);
    ~X11ErrorTrap();
    X11ErrorTrap(const X11ErrorTrap&) = delete;
    X11ErrorTrap& operator=(const X11ErrorTrap&) = delete;

    // Waits until the server has answered every request sent so far; then the first error code, if any came.
    std::optional<unsigned char> sync();

private:
    friend struct X11ErrorTrapHandler;

    Display* display_;
    std::optional<unsigned char> error_;
    X11ErrorTrap* outer_;
    void (*previous_)() = nullptr; // Xlib's handler type, kept opaque here
};

} // namespace mendra
