/*
 * Picks the sentence for a permission gap; a value outside the two cases gives an empty string.
 */
#include "setup/PermissionGap.h"

#include "shell/Brand.h"

namespace mendra::PermissionGaps {

QString line(PermissionGap gap)
{
    switch (gap) {
    case PermissionGap::accessibility:
        return QStringLiteral("Not on yet: accessibility is still off on this desktop.");
    case PermissionGap::keyAccess:
        // One arg call fills both places.
        return QStringLiteral("Almost: accessibility is on, but %1 can't watch your keys yet. Restart %1.")
            .arg(Brand::name);
    }
    return {};
}

} // namespace mendra::PermissionGaps
