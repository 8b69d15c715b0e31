#pragma once
#include "setup/UnreadablePrograms.h"

#include <QtGlobal>

namespace mendra {

class AtspiFocus;
class X11Display;

// The programs with a window on the desktop (the window manager's client list) whose process has no
// application on the accessibility bus, this program excepted. Panels and the desktop itself are no programs
// here. Without a display nothing is named; without the bus every program is.
class LinuxUnreadablePrograms final : public UnreadablePrograms {
public:
    // Both must outlive this object; the display may be absent.
    LinuxUnreadablePrograms(const X11Display* display, AtspiFocus& focus, qint64 ownPid)
        : display_(display), focus_(focus), ownPid_(ownPid)
    {
    }

    QStringList names() override;

private:
    const X11Display* display_;
    AtspiFocus& focus_;
    qint64 ownPid_;
};

} // namespace mendra
