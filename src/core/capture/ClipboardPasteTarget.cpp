#include "capture/ClipboardPasteTarget.h"

#include "capture/ClipboardKeeper.h"
#include "capture/KeyStroker.h"
#include "capture/PasteCapture.h"
#include "capture/PasteFocus.h"
#include "capture/PasteSnapshot.h"
#include "capture/PasteVerify.h"
#include "capture/PasteboardStore.h"
#include "capture/SlackDelta.h"
#include "support/Sleeper.h"
#include "words/Characters.h"

#include <algorithm>

namespace mendra {
namespace {

const QString focusMovedReason = QStringLiteral("focus moved");
const QString focusUnreadableReason = QStringLiteral("focus unreadable");

std::optional<PasteWriteResult> focusRefusal(PasteFocus& focus)
{
    switch (focus.focusCheck()) {
    case FocusCheck::moved:
        return PasteWriteResult::notWritten(focusMovedReason);
    case FocusCheck::failed:
        return PasteWriteResult::notWritten(focusUnreadableReason);
    case FocusCheck::same:
        break;
    }
    return std::nullopt;
}

PasteWriteResult fromCaptureError(PasteCaptureError error)
{
    switch (error) {
    case PasteCaptureError::clipboardChanged:
        return PasteWriteResult::clipboardChanged();
    case PasteCaptureError::restoreFailed:
        return PasteWriteResult::clipboardNotRestored();
    case PasteCaptureError::incompleteSnapshot:
        return PasteWriteResult::notWritten(QStringLiteral("clipboard has promised types"));
    case PasteCaptureError::focusMoved:
        return PasteWriteResult::notWritten(focusMovedReason);
    case PasteCaptureError::copyNotPosted:
        return PasteWriteResult::notWritten(QStringLiteral("copy"));
    case PasteCaptureError::focusUnreadable:
        return PasteWriteResult::notWritten(focusUnreadableReason);
    }
    return PasteWriteResult::clipboardChanged();
}

QString notPostedReason(KeyPress press)
{
    switch (press) {
    case KeyPress::refused:
        return focusMovedReason;
    case KeyPress::unchecked:
        return focusUnreadableReason;
    case KeyPress::failed:
    case KeyPress::posted:
        break;
    }
    return QStringLiteral("paste");
}

// How the watch of a paste ended.
enum class Seen {
    verified,    // the box shows the fix
    unverified,  // the box's text changed otherwise, or cannot be read after a take; or another writer has the
                 // clipboard now, so the fix can no longer be taken
    appLeft,     // the box's text did not change after a take, and its program no longer has the focus
    notTaken,    // the box's text did not change within the bound
    leftUntaken, // the box's program lost the focus before it took the fix and did not take it for queuedPasteMs
    ended,       // a later route holds the user's clipboard now
};

// What a paste is watched with: the box and its text before the paste, the clipboard that holds the fix at change
// count `fixAt` in place of `users`, and the count of takes by the box's program before Paste (nothing where takes
// are not told).
struct Watch {
    std::shared_ptr<PasteboardStore> pasteboard;
    std::shared_ptr<PasteFocus> focus;
    std::shared_ptr<Sleeper> sleeper;
    PasteTiming timing;
    Logger log;
    std::optional<QString> before;
    QString original;
    QString fixed;
    std::optional<qint32> program; // the box's, whose takes alone are its paste; every take counts without one
    std::optional<qint64> takenBefore;
    PasteboardSnapshot users;
    qint64 fixAt = 0;
    int loan = 0; // the keeper's, 0 without one

    // A box's take of the fix, or the text it then puts in, ends a poll early: it is read then.
    CancelToken nextWake() const
    {
        return CancelToken::anyOf(pasteboard->nextChange(), focus->nextInsertion());
    }
};

// Watches the box after Paste, from `waited` ms on. The paste has landed once the fix was taken by the box's
// program (where takes are told; a clipboard manager reads every new clipboard at once, and that is no paste) and
// the box's text then changed; a box whose text cannot be read gives the take alone to go by. Until it has landed
// the user's clipboard must not come back: a program busy when Paste came (a page's own key handler, a loaded
// machine) asks for the clipboard late, and a browser reads it once as the key comes and again when its page
// pastes. Past the verify time the wait goes on up to `boundMs` (from Paste), or without one while that program
// keeps the focus. A program that loses the focus before it took the fix may still hold Paste in its queue and
// read the clipboard when it wakes: where takes are told, the fix waits for it queuedPasteMs more.
QCoro::Task<Seen> watchPaste(Watch watch, CancelToken wake, int waited, std::optional<int> boundMs)
{
    PasteboardStore& pasteboard = *watch.pasteboard;
    PasteFocus& focus = *watch.focus;
    const PasteTiming& timing = watch.timing;
    if (timing.verifyTimeoutMs < 0)
        co_return Seen::unverified;
    const ClipboardKeeper* keeper = pasteboard.keeper();
    // Where takes are not told, the paste counts as taken when it was pressed.
    std::optional<int> takenAt = watch.takenBefore ? std::nullopt : std::optional<int>(0);
    std::optional<int> changedAt;
    std::optional<int> leftAt; // when the box's program was seen to have lost the focus
    const auto within = [&](const std::optional<int>& since) {
        return since && waited - *since <= timing.verifyTimeoutMs;
    };
    for (;;) {
        // Past the verify time what ends the wait comes as an event (a take, a change, an insertion).
        const bool quick = waited < timing.verifyTimeoutMs || within(takenAt) || changedAt;
        const int step = quick ? timing.pollMs : std::max(timing.pollMs, timing.watchPollMs);
        co_await watch.sleeper->sleep(step, wake);
        waited += step;
        // Settled by a later route, or the desktop went with its clipboard and focus: neither is touched again.
        if (keeper && !keeper->owes(watch.loan))
            co_return Seen::ended;
        wake = watch.nextWake(); // before the look: no take or insertion after it is missed
        // An application that reads the clipboard on its main thread answers nothing else until it has the fix,
        // and it has to ask us for it: its box is read only once the fix was taken, where that is told.
        if (!takenAt && pasteboard.takenCount(watch.program) != watch.takenBefore)
            takenAt = waited;
        if (takenAt) {
            const std::optional<QString> now = watch.before ? focus.value() : std::nullopt;
            if (now && PasteVerify::exact(*watch.before, watch.original, watch.fixed, *now))
                co_return Seen::verified;
            if (now && !changedAt && *now != *watch.before)
                changedAt = waited; // in, though not (yet) as the fix: it may still settle
            if (changedAt ? !within(changedAt) : !now && !within(takenAt))
                co_return Seen::unverified;
        }
        if (changedAt || waited <= timing.verifyTimeoutMs)
            continue;
        // Not in the box by the usual time. Waiting on is worth it while the fix is there to take and the box's
        // program keeps the focus, or has not yet taken the Paste it may still hold.
        if (pasteboard.changeCount() != watch.fixAt)
            co_return Seen::unverified;
        if (leftAt || focus.appCheck() == FocusCheck::moved) {
            if (takenAt)
                co_return Seen::appLeft;
            if (!leftAt)
                leftAt = waited;
            if (waited - *leftAt > timing.queuedPasteMs)
                co_return Seen::leftUntaken;
        }
        if (boundMs && *boundMs < waited)
            co_return Seen::notTaken;
    }
}

// After a paste not taken in time: the user's clipboard goes back once the box's program has taken the fix, or
// has lost the focus after it took it, unless another writer or a later route has the clipboard by then. A program
// that never took it leaves the fix on the clipboard, the user's owed to the next route or a quit.
QCoro::Task<void> giveBackWhenTaken(Watch watch, int waited)
{
    const Seen seen = co_await watchPaste(watch, watch.nextWake(), waited, std::nullopt);
    if (seen == Seen::ended)
        co_return;
    ClipboardKeeper* keeper = watch.pasteboard->keeper();
    if (seen == Seen::leftUntaken && keeper) {
        keeper->unwatch(watch.loan);
        co_return;
    }
    if (keeper) {
        keeper->giveBack(watch.loan, watch.log);
    } else if (watch.pasteboard->changeCount() == watch.fixAt && !watch.pasteboard->restore(watch.users)) {
        PasteSnapshot::restoreFailed(watch.log);
    }
}

} // namespace

QCoro::Task<PasteWriteResult> ClipboardPasteTarget::paste(Fields route, QString original, QString fixed)
{
    PasteboardStore& pasteboard = *route.pasteboard;
    PasteFocus& focus = *route.focus;

    if (auto refusal = focusRefusal(focus))
        co_return *refusal;
    // Asked this early so that the box's application knows we listen well before the paste reaches it.
    focus.nextInsertion();

    // Slack's rich text goes along, carried over to the fix, or the fix is not pasted at all. Any other
    // formatting would be lost to the plain paste: the fix is not pasted either.
    QMap<QString, QString> custom;
    const auto texty = route.captured.custom.constFind(slackTexty);
    const bool richText = texty != route.captured.custom.constEnd();
    if (richText) {
        const std::optional<QString> remapped = SlackDelta::remap(*texty, original, fixed);
        if (!remapped)
            co_return PasteWriteResult::formattingUnmappable();
        custom.insert(QStringLiteral("public.utf8-plain-text"), fixed);
        custom.insert(slackTexty, *remapped);
    } else if (route.captured.carriesFormatting()) {
        co_return PasteWriteResult::formattingUnmappable();
    }

    // Nothing is pasted over anything but the text that was fixed.
    const PasteCapture check(route.pasteboard, route.keys, route.sleeper, route.timing, route.log);
    const PasteCapture::CopyResult copied = co_await check.copy(route.focus, PasteCapture::Expect::due, original);
    if (!copied)
        co_return fromCaptureError(copied.error());
    switch (copied->kind()) {
    case PasteCapture::Outcome::Kind::copied:
        if (!Characters::equal(copied->payload()->plain, original))
            co_return PasteWriteResult::selectionChanged();
        // A target made without a copy of its own (the fallback of a box that cannot be written) first sees
        // the selection's formatting here.
        if (!richText && copied->payload()->carriesFormatting())
            co_return PasteWriteResult::formattingUnmappable();
        break;
    case PasteCapture::Outcome::Kind::nothingCopied:
        co_return PasteWriteResult::selectionChanged();
    case PasteCapture::Outcome::Kind::copyNotPosted:
        co_return PasteWriteResult::notWritten(QStringLiteral("copy"));
    }

    const auto saved = co_await PasteSnapshot::counted(route.pasteboard);
    if (!saved)
        co_return fromCaptureError(saved.error());
    const auto restore = [&](PasteWriteResult otherwise) {
        if (pasteboard.restore(saved->snapshot))
            return otherwise;
        PasteSnapshot::restoreFailed(route.log);
        return PasteWriteResult::clipboardNotRestored();
    };

    if (auto refusal = focusRefusal(focus))
        co_return *refusal;
    const std::optional<QString> before = focus.value();

    // A writer since the save keeps what it wrote: neither the fix nor a stale snapshot goes over it.
    const qint64 c0 = pasteboard.changeCount();
    if (c0 != saved->count)
        co_return PasteWriteResult::clipboardChanged();
    if (!pasteboard.write(PastePayload{fixed, custom, CopyFormat::other}))
        co_return restore(PasteWriteResult::notWritten(QStringLiteral("clipboard write")));
    const qint64 c1 = pasteboard.changeCount();
    if (c1 != c0 + 1)
        co_return PasteWriteResult::clipboardChanged(); // another writer came between: theirs stays

    // While the fix is on the clipboard the user's clipboard is owed: held where a quit or a later route finds it.
    ClipboardKeeper* keeper = pasteboard.keeper();
    const int loan = keeper ? keeper->hold(saved->snapshot, c1, saved->owedBy) : 0;
    // Only while the clipboard still holds the fix: a later writer keeps what it wrote.
    const auto giveBack = [&](PasteWriteResult result) {
        if (keeper)
            keeper->release(loan);
        return pasteboard.changeCount() == c1 ? restore(result) : result;
    };

    // The fix must read back, between two equal counts.
    const std::optional<PastePayload> written = pasteboard.readPayload();
    if (pasteboard.changeCount() != c1) {
        if (keeper)
            keeper->release(loan);
        co_return PasteWriteResult::clipboardChanged();
    }
    if (!written || !Characters::equal(written->plain, fixed))
        co_return giveBack(PasteWriteResult::clipboardChanged());

    const std::optional<qint32> program = focus.program();
    const Watch watch{route.pasteboard, route.focus, route.sleeper, route.timing, route.log,
                      before,           original,    fixed,        program,     pasteboard.takenCount(program),
                      saved->snapshot,  c1,          loan};
    CancelToken wake = watch.nextWake();
    const KeyPress pressed = route.keys->press(BoxKey::paste, focus);
    if (pressed != KeyPress::posted)
        co_return giveBack(PasteWriteResult::notWritten(notPostedReason(pressed)));

    switch (co_await watchPaste(watch, wake, 0, route.timing.takeTimeoutMs)) {
    case Seen::verified:
        co_return giveBack(PasteWriteResult::verified());
    case Seen::unverified:
    case Seen::appLeft:
        co_return giveBack(PasteWriteResult::unverified());
    case Seen::ended:
        co_return PasteWriteResult::unverified(); // a later route has the user's clipboard now
    case Seen::notTaken:
    case Seen::leftUntaken:
        break;
    }
    // The box's program may still ask for the fix: it stays until that program has it or the focus leaves it.
    // Dropping the task detaches it; its frame holds what it watches.
    (void)giveBackWhenTaken(watch, route.timing.takeTimeoutMs);
    co_return PasteWriteResult::notTaken();
}

ClipboardPasteTarget::ClipboardPasteTarget(std::shared_ptr<PasteboardStore> pasteboard,
                                           std::shared_ptr<KeyStroker> keys, std::shared_ptr<PasteFocus> focus,
                                           std::shared_ptr<Sleeper> sleeper, PastePayload captured,
                                           PasteTiming timing, Logger log)
    : fields_{std::move(pasteboard), std::move(keys), std::move(focus), std::move(sleeper), std::move(captured),
              timing, log}
{
}

QStringList ClipboardPasteTarget::protectedLiterals() const
{
    return SlackDelta::atomicLiterals(fields_.captured.custom);
}

void ClipboardPasteTarget::prepare()
{
    if (fields_.focus)
        fields_.focus->nextInsertion();
}

QCoro::Task<PasteWriteResult> ClipboardPasteTarget::replace(QString original, QString fixed)
{
    return paste(fields_, std::move(original), std::move(fixed));
}

} // namespace mendra
