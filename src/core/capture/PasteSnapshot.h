#pragma once
#include "capture/PasteCaptureError.h"
#include "capture/PasteboardSnapshot.h"
#include "support/Logger.h"
#include "support/Result.h"

#include <QCoroTask>

#include <memory>

namespace mendra {

class PasteboardStore;

// Saving the user's clipboard so that it can be put back whole.
namespace PasteSnapshot {

// The logger of the clipboard routes.
inline Logger log(LogSink& sink)
{
    return Logger(sink, LogCategory::paste);
}

// A snapshot nobody wrote over while it was taken: taken between two equal change counts, with one retry.
// Fails with clipboardChanged when the count moved both times, incompleteSnapshot when data is only promised.
// While the clipboard holds what a route of ours put over the user's clipboard, the user's is given instead.
QCoro::Task<Result<PasteboardSnapshot, PasteCaptureError>> stable(std::shared_ptr<PasteboardStore> pasteboard);

// The same with the count it was taken at, the count after it included: a caller that goes on at once
// needs no count of its own. A snapshot of the user's clipboard held for a route before names the loan it is
// owed by: a loan of the caller's is taken over it.
struct Counted {
    PasteboardSnapshot snapshot;
    qint64 count = 0;
    int owedBy = 0;
};
QCoro::Task<Result<Counted, PasteCaptureError>> counted(std::shared_ptr<PasteboardStore> pasteboard);

// Logs that the user's clipboard could not be put back; gives restoreFailed.
PasteCaptureError restoreFailed(const Logger& log);

} // namespace PasteSnapshot
} // namespace mendra
