/*
 * Renders a selected-text error as one string by switching on its kind, nesting the clipboard
 * error's own name as in copyFailed(name).
 */
#include "capture/SelectedTextReader.h"

namespace mendra {

QString SelectedTextError::description() const
{
    switch (kind_) {
    case Kind::accessibilityPermissionMissing:
        return QStringLiteral("accessibilityPermissionMissing");
    case Kind::noFrontApplication:
        return QStringLiteral("noFrontApplication");
    case Kind::copyFailed:
        // Without a stored clipboard error the brackets stay empty.
        return QStringLiteral("copyFailed(%1)").arg(copyError_ ? caseName(*copyError_) : QString());
    case Kind::failed:
        return QStringLiteral("failed(%1)").arg(detail_);
    }
    return {};
}

} // namespace mendra
