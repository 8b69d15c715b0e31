#include "capture/PasteSnapshot.h"

#include "capture/PasteboardStore.h"

namespace mendra::PasteSnapshot {

Result<PasteboardSnapshot, PasteCaptureError> stable(PasteboardStore& pasteboard)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        const qint64 before = pasteboard.changeCount();
        PasteboardSnapshot snapshot = pasteboard.snapshot();
        if (pasteboard.changeCount() != before)
            continue;
        if (!snapshot.complete)
            return Result<PasteboardSnapshot, PasteCaptureError>::failure(PasteCaptureError::incompleteSnapshot);
        return snapshot;
    }
    return Result<PasteboardSnapshot, PasteCaptureError>::failure(PasteCaptureError::clipboardChanged);
}

PasteCaptureError restoreFailed(const Logger& log)
{
    log.error(QStringLiteral("could not restore the user's clipboard"));
    return PasteCaptureError::restoreFailed;
}

} // namespace mendra::PasteSnapshot
