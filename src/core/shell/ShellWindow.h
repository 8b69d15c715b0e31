#pragma once

namespace mendra {

// One of the program's own windows (setup, Home, Settings) as the shell drives it. GUI thread only.
class ShellWindow {
public:
    virtual ~ShellWindow() = default;

    virtual bool isVisible() const = 0;
    // It has the keyboard: the desktop's active window.
    virtual bool isActive() const = 0;
    // Centres it on the screen, shows it, raises it and makes it the active window, even while another program
    // is in front.
    virtual void bringForward() = 0;
    // Hides it; the object stays.
    virtual void close() = 0;
};

} // namespace mendra
