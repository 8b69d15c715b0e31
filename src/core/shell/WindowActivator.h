#pragma once
#include <QtGlobal>

namespace mendra {

// Makes one of the program's windows the desktop's active window, as a click on it would: also while another
// program is in front, where a window manager that prevents focus stealing would otherwise only mark it.
// GUI thread only.
class WindowActivator {
public:
    virtual ~WindowActivator() = default;
    // `window`: the window's native id.
    virtual void activate(quintptr window) = 0;
};

} // namespace mendra
