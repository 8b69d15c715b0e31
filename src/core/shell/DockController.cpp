#include "shell/DockController.h"

namespace mendra {

QSet<AppWindowKind> DockController::visibleKinds() const
{
    QSet<AppWindowKind> kinds;
    for (const DockWindow* window : windows_())
        if (window && window->isUpForDock())
            kinds.insert(window->dockKind());
    return kinds;
}

void DockController::sync()
{
    apply_(DockPolicy::choose(visibleKinds()));
}

} // namespace mendra
