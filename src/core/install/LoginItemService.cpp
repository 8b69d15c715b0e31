/*
 * Turns a login item status into its log text; a value without its own return falls through to
 * "notRegistered".
 */
#include "install/LoginItemService.h"

namespace mendra {

QString loginItemStatusName(LoginItemStatus status)
{
    switch (status) {
    case LoginItemStatus::enabled:
        return QStringLiteral("enabled");
    case LoginItemStatus::notRegistered:
        break;
    case LoginItemStatus::requiresApproval:
        return QStringLiteral("requiresApproval");
    }
    return QStringLiteral("notRegistered");
}

} // namespace mendra
