#include "shell/DockPolicy.h"

namespace mendra {

DockPolicy DockPolicy::choose(const QSet<AppWindowKind>& visible)
{
    return visible.isEmpty() ? accessory : regular;
}

} // namespace mendra
