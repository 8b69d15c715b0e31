#include "capture/PasteSnapshot.h"

#include "capture/ClipboardKeeper.h"
#include "capture/PasteboardStore.h"

namespace mendra::PasteSnapshot {

Result<Counted, PasteCaptureError> counted(PasteboardStore& pasteboard)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        const qint64 before = pasteboard.changeCount();
        // What a route of ours left over the user's clipboard is no clipboard of theirs: theirs is saved.
        if (const ClipboardKeeper* keeper = pasteboard.keeper()) {
            if (auto owed = keeper->owed(before))
                return Counted{std::move(owed->users), before, owed->loan};
        }
        PasteboardSnapshot snapshot = pasteboard.snapshot();
        if (pasteboard.changeCount() != before)
            continue;
        if (!snapshot.complete)
            return Result<Counted, PasteCaptureError>::failure(PasteCaptureError::incompleteSnapshot);
        return Counted{std::move(snapshot), before};
    }
    return Result<Counted, PasteCaptureError>::failure(PasteCaptureError::clipboardChanged);
}

Result<PasteboardSnapshot, PasteCaptureError> stable(PasteboardStore& pasteboard)
{
    auto taken = counted(pasteboard);
    if (!taken)
        return Result<PasteboardSnapshot, PasteCaptureError>::failure(taken.error());
    return taken->snapshot;
}

PasteCaptureError restoreFailed(const Logger& log)
{
    log.error(QStringLiteral("could not restore the user's clipboard"));
    return PasteCaptureError::restoreFailed;
}

} // namespace mendra::PasteSnapshot
