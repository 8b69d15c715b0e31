/*
 * Turns a capture error into text spelled exactly as its enumerator.
 */
#include "capture/PasteCaptureError.h"

namespace mendra {

QString caseName(PasteCaptureError error)
{
    switch (error) {
    case PasteCaptureError::clipboardChanged:
        return QStringLiteral("clipboardChanged");
    case PasteCaptureError::restoreFailed:
        return QStringLiteral("restoreFailed");
    case PasteCaptureError::incompleteSnapshot:
        return QStringLiteral("incompleteSnapshot");
    case PasteCaptureError::focusMoved:
        return QStringLiteral("focusMoved");
    case PasteCaptureError::copyNotPosted:
        return QStringLiteral("copyNotPosted");
    case PasteCaptureError::focusUnreadable:
        return QStringLiteral("focusUnreadable");
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer, and gives
    // a null string. An enumerator added without a case would land here too.
    return {};
}

} // namespace mendra
