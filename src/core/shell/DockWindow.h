#pragma once
#include "shell/AppWindowKind.h"

namespace mendra {

// A window as the Dock controller sees it. Held by pointer, compared by identity.
class DockWindow {
public:
    virtual ~DockWindow() = default;
    virtual AppWindowKind dockKind() const = 0;
    // Visible or minimised.
    virtual bool isUpForDock() const = 0;
};

} // namespace mendra
