#include "session/FrontApplication.h"

#include <QCoreApplication>

namespace mendra {

namespace {

// Walks up from a focused window to the client window the window manager manages (the one with WM_STATE);
// without a window manager that is the top-level window itself.
std::optional<X11Display::WindowId> clientWindow(const X11Display& display, X11Display::WindowId window)
{
    X11Display::WindowId current = window;
    for (int depth = 0; depth < 64; ++depth) {
        if (display.property(current, "WM_STATE"))
            return current;
        const auto up = display.parent(current);
        if (!up)
            return std::nullopt;
        if (*up == display.root())
            return current;
        current = *up;
    }
    return std::nullopt;
}

} // namespace

std::optional<X11Display::WindowId> FrontApplication::window() const
{
    if (!display_)
        return std::nullopt;
    const auto active = display_->cardinal(display_->root(), "_NET_ACTIVE_WINDOW");
    if (active && *active)
        return *active;
    const auto focus = display_->inputFocus();
    return focus ? clientWindow(*display_, *focus) : std::nullopt;
}

std::optional<QString> FrontApplication::windowClass() const
{
    const auto front = window();
    return front ? display_->wmClass(*front) : std::nullopt;
}

std::optional<AppIdentity> FrontApplication::current() const
{
    return current_.get(turns_, [this] { return lookUp(); });
}

std::optional<AppIdentity> FrontApplication::lookUp() const
{
    const auto front = window();
    if (!front)
        return std::nullopt;
    const auto pid = display_->cardinal(*front, "_NET_WM_PID");
    if (!pid || *pid == 0 || *pid > 0x7fffffffUL)
        return std::nullopt;
    // Asked every time: a program may name its window's class after mapping it (some do, against the rules),
    // and the class decides the route.
    return AppIdentity{qint32(*pid), display_->wmClass(*front)};
}

bool FrontApplication::ownsFront() const
{
    const auto front = current();
    return front && front->pid == QCoreApplication::applicationPid();
}

} // namespace mendra
