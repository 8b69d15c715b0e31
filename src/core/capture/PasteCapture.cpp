#include "capture/PasteCapture.h"

#include "capture/ClipboardKeeper.h"
#include "capture/KeyStroker.h"
#include "capture/PasteFocus.h"
#include "capture/PasteSnapshot.h"
#include "capture/PasteboardStore.h"
#include "support/Sleeper.h"
#include "words/Characters.h"

#include <algorithm>

namespace mendra {
namespace {

using CopyResult = PasteCapture::CopyResult;
using Outcome = PasteCapture::Outcome;

// Whether what landed is the copy that was asked for: the same text, whatever its line ends.
bool isTheCopy(const std::optional<PastePayload>& landed, const QString& asked)
{
    const auto lineFeeds = [](QString text) { return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); };
    return landed && Characters::equal(lineFeeds(landed->plain), lineFeeds(asked));
}

// A copy given up on may still land: a program busy in a key handler of its own answers late, a menu's Copy may
// have gone through past the bus's timeout. For lateCopyMs its landing is undone, the user's clipboard (held as
// `loan`) put back, when what landed holds the text that was asked for (`asked`): any other change, or any at
// all when the text is not known, may be the user's own copy and is left alone, as is one made after the focus
// left the box's program or once a later route has the clipboard. A copy that never lands hands its loan back
// unpaid: what the clipboard held before it is owed still.
QCoro::Task<void> undoLateCopy(std::shared_ptr<PasteboardStore> pasteboard, std::shared_ptr<PasteFocus> focus,
                               std::shared_ptr<Sleeper> sleeper, PasteTiming timing, Logger log, qint64 before,
                               int loan, std::optional<QString> asked)
{
    ClipboardKeeper& keeper = *pasteboard->keeper();
    for (int waited = 0;;) {
        // Settled elsewhere, or the desktop went with its clipboard: nothing of it is touched again.
        if (!keeper.owes(loan))
            co_return;
        const CancelToken change = pasteboard->nextChange(); // before the look: no change after it is missed
        const qint64 count = pasteboard->changeCount();
        if (count != before) {
            bool theCopy =
                asked && count == before + 1 && !pasteboard->ownedHere() && focus->appCheck() != FocusCheck::moved;
            if (theCopy) {
                const std::optional<PastePayload> landed = pasteboard->readPayload();
                theCopy = pasteboard->changeCount() == count && isTheCopy(landed, *asked);
            }
            if (theCopy && keeper.giveBack(loan, log) == ClipboardKeeper::GiveBack::restored)
                log.info(QStringLiteral("copy: a copy that landed late was undone"));
            keeper.release(loan);
            co_return;
        }
        if (waited >= timing.lateCopyMs)
            break;
        const int step = std::max(timing.pollMs, timing.watchPollMs);
        co_await sleeper->sleep(step, change);
        waited += step;
    }
    keeper.handBack(loan, log);
}

QCoro::Task<CopyResult> copyInto(std::shared_ptr<PasteboardStore> pasteboard, std::shared_ptr<KeyStroker> keys,
                                 std::shared_ptr<Sleeper> sleeper, PasteTiming timing, Logger log,
                                 std::shared_ptr<PasteFocus> focus, PasteCapture::Expect expect,
                                 std::optional<QString> asked)
{
    const auto taken = co_await PasteSnapshot::counted(pasteboard);
    if (!taken)
        co_return CopyResult::failure(taken.error());
    const PasteboardSnapshot& saved = taken->snapshot;
    const qint64 before = taken->count;
    const KeyPress pressed = keys->press(BoxKey::copy, *focus);
    if (pressed == KeyPress::refused)
        co_return CopyResult::failure(PasteCaptureError::focusMoved);
    if (pressed == KeyPress::unchecked)
        co_return CopyResult::failure(PasteCaptureError::focusUnreadable);
    // From the press on, the copy may land over the user's clipboard: it is owed back.
    ClipboardKeeper* keeper = pasteboard->keeper();
    const int loan = keeper ? keeper->hold(saved, before + 1, taken->owedBy) : 0;
    const auto undoIfLate = [&] {
        if (keeper)
            (void)undoLateCopy(pasteboard, focus, sleeper, timing, log, before, loan, asked);
    };
    if (pressed == KeyPress::failed) {
        undoIfLate();
        co_return Outcome::copyNotPosted();
    }

    // Until the copy lands, looking at once and after each poll, or as soon as the clipboard changes; a
    // clipboard that never changes was not touched, so nothing needs putting back now, only should it land later.
    const int timeoutMs = expect == PasteCapture::Expect::due ? std::max(timing.copyTimeoutMs, timing.dueCopyTimeoutMs)
                                                              : timing.copyTimeoutMs;
    qint64 readFrom = before;
    for (int waited = 0;; waited += timing.pollMs) {
        const CancelToken change = pasteboard->nextChange(); // before the look: no change after it is missed
        readFrom = pasteboard->changeCount();
        if (readFrom != before)
            break;
        if (waited >= timeoutMs) {
            undoIfLate();
            co_return Outcome::nothingCopied();
        }
        co_await sleeper->sleep(timing.pollMs, change);
    }
    // A clipboard whose changes come in parts gets a moment to take the rest. Whole changes are read from the
    // count that saw the copy: a later change shows in the count after the read.
    if (!pasteboard->changesAreWhole()) {
        co_await sleeper->sleep(timing.pollMs);
        readFrom = pasteboard->changeCount();
    }

    std::optional<PastePayload> payload = pasteboard->readPayload();
    co_await pasteboard->copyRead();
    if (keeper)
        keeper->release(loan);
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

QCoro::Task<PasteCapture::CopyResult> PasteCapture::copy(std::shared_ptr<PasteFocus> focus, Expect expect,
                                                         std::optional<QString> asked) const
{
    return copyInto(pasteboard_, keys_, sleeper_, timing_, log_, std::move(focus), expect, std::move(asked));
}

QCoro::Task<PasteCapture::CaptureResult> PasteCapture::capture(std::shared_ptr<PasteFocus> focus) const
{
    return payloadOf(copy(std::move(focus)));
}

} // namespace mendra
