#include "capture/PasteCapture.h"

#include "capture/KeyStroker.h"
#include "capture/PasteFocus.h"
#include "capture/PasteSnapshot.h"
#include "capture/PasteboardStore.h"
#include "support/Sleeper.h"

#include <algorithm>

namespace mendra {
namespace {

using CopyResult = PasteCapture::CopyResult;
using Outcome = PasteCapture::Outcome;

QCoro::Task<CopyResult> copyInto(std::shared_ptr<PasteboardStore> pasteboard, std::shared_ptr<KeyStroker> keys,
                                 std::shared_ptr<Sleeper> sleeper, PasteTiming timing, Logger log,
                                 std::shared_ptr<PasteFocus> focus, PasteCapture::Expect expect)
{
    const auto taken = PasteSnapshot::counted(*pasteboard);
    if (!taken)
        co_return CopyResult::failure(taken.error());
    const PasteboardSnapshot& saved = taken->snapshot;
    const qint64 before = taken->count;
    switch (keys->press(BoxKey::copy, *focus)) {
    case KeyPress::refused:
        co_return CopyResult::failure(PasteCaptureError::focusMoved);
    case KeyPress::unchecked:
        co_return CopyResult::failure(PasteCaptureError::focusUnreadable);
    case KeyPress::failed:
        co_return Outcome::copyNotPosted();
    case KeyPress::posted:
        break;
    }

    // Until the copy lands, looking at once and after each poll, or as soon as the clipboard changes; a
    // clipboard that never changes was not touched, so nothing needs putting back.
    const int timeoutMs = expect == PasteCapture::Expect::due ? std::max(timing.copyTimeoutMs, timing.dueCopyTimeoutMs)
                                                              : timing.copyTimeoutMs;
    qint64 readFrom = before;
    for (int waited = 0;; waited += timing.pollMs) {
        const CancelToken change = pasteboard->nextChange(); // before the look: no change after it is missed
        readFrom = pasteboard->changeCount();
        if (readFrom != before)
            break;
        if (waited >= timeoutMs)
            co_return Outcome::nothingCopied();
        co_await sleeper->sleep(timing.pollMs, change);
    }
    // A clipboard whose changes come in parts gets a moment to take the rest. Whole changes are read from the
    // count that saw the copy: a later change shows in the count after the read.
    if (!pasteboard->changesAreWhole()) {
        co_await sleeper->sleep(timing.pollMs);
        readFrom = pasteboard->changeCount();
    }

    std::optional<PastePayload> payload = pasteboard->readPayload();
    if (pasteboard->changeCount() != readFrom)
        co_return CopyResult::failure(PasteCaptureError::clipboardChanged);

    if (!pasteboard->restore(saved))
        co_return CopyResult::failure(PasteSnapshot::restoreFailed(log));
    if (!payload || payload->plain.isEmpty())
        co_return Outcome::nothingCopied();
    co_return Outcome::copied(std::move(*payload));
}

QCoro::Task<PasteCapture::CaptureResult> payloadOf(QCoro::Task<CopyResult> copying)
{
    using CaptureResult = PasteCapture::CaptureResult;
    const CopyResult result = co_await std::move(copying);
    if (!result)
        co_return CaptureResult::failure(result.error());
    switch (result->kind()) {
    case Outcome::Kind::copied:
        co_return CaptureResult(result->payload());
    case Outcome::Kind::nothingCopied:
        co_return CaptureResult(std::nullopt);
    case Outcome::Kind::copyNotPosted:
        break;
    }
    co_return CaptureResult::failure(PasteCaptureError::copyNotPosted);
}

} // namespace

PasteCapture::PasteCapture(std::shared_ptr<PasteboardStore> pasteboard, std::shared_ptr<KeyStroker> keys,
                           std::shared_ptr<Sleeper> sleeper, PasteTiming timing, Logger log)
    : pasteboard_(std::move(pasteboard)), keys_(std::move(keys)), sleeper_(std::move(sleeper)), timing_(timing),
      log_(log)
{
}

QCoro::Task<PasteCapture::CopyResult> PasteCapture::copy(std::shared_ptr<PasteFocus> focus, Expect expect) const
{
    return copyInto(pasteboard_, keys_, sleeper_, timing_, log_, std::move(focus), expect);
}

QCoro::Task<PasteCapture::CaptureResult> PasteCapture::capture(std::shared_ptr<PasteFocus> focus) const
{
    return payloadOf(copy(std::move(focus)));
}

} // namespace mendra
