#include "capture/PasteSnapshot.h"

#include "capture/ClipboardKeeper.h"
#include "capture/PasteboardStore.h"

namespace mendra::PasteSnapshot {

// The store is held for the time of the await: the caller may let go of it meanwhile.
QCoro::Task<Result<Counted, PasteCaptureError>> counted(std::shared_ptr<PasteboardStore> pasteboard)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        const qint64 before = pasteboard->changeCount();
        // What a route of ours left over the user's clipboard is no clipboard of theirs: theirs is saved.
        if (const ClipboardKeeper* keeper = pasteboard->keeper()) {
            if (auto owed = keeper->owed(before))
                co_return Counted{std::move(owed->users), before, owed->loan};
        }
        PasteboardSnapshot snapshot = co_await pasteboard->snapshot();
        if (pasteboard->changeCount() != before)
            continue;
        if (!snapshot.complete)
            co_return Result<Counted, PasteCaptureError>::failure(PasteCaptureError::incompleteSnapshot);
        co_return Counted{std::move(snapshot), before};
    }
    co_return Result<Counted, PasteCaptureError>::failure(PasteCaptureError::clipboardChanged);
}

QCoro::Task<Result<PasteboardSnapshot, PasteCaptureError>> stable(std::shared_ptr<PasteboardStore> pasteboard)
{
    auto taken = co_await counted(std::move(pasteboard));
    if (!taken)
        co_return Result<PasteboardSnapshot, PasteCaptureError>::failure(taken.error());
    co_return taken->snapshot;
}

PasteCaptureError restoreFailed(const Logger& log)
{
    log.error(QStringLiteral("could not restore the user's clipboard"));
    return PasteCaptureError::restoreFailed;
}

} // namespace mendra::PasteSnapshot
