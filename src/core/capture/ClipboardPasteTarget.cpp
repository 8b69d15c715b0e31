#include "capture/ClipboardPasteTarget.h"

#include "capture/KeyStroker.h"
#include "capture/PasteCapture.h"
#include "capture/PasteFocus.h"
#include "capture/PasteSnapshot.h"
#include "capture/PasteVerify.h"
#include "capture/PasteboardStore.h"
#include "capture/SlackDelta.h"
#include "support/Sleeper.h"
#include "words/Characters.h"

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
    const PasteCapture::CopyResult copied = co_await check.copy(route.focus, PasteCapture::Expect::due);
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

    const auto saved = PasteSnapshot::counted(pasteboard);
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

    // The fix must read back, between two equal counts.
    const std::optional<PastePayload> written = pasteboard.readPayload();
    if (pasteboard.changeCount() != c1)
        co_return PasteWriteResult::clipboardChanged();
    if (!written || !Characters::equal(written->plain, fixed))
        co_return restore(PasteWriteResult::clipboardChanged());

    const std::optional<qint64> takenBefore = pasteboard.takenCount();
    // A box's take of the fix, or the text it then puts in, ends a poll early: it is read then.
    const auto nextWake = [&] { return CancelToken::anyOf(pasteboard.nextChange(), focus.nextInsertion()); };
    CancelToken wake = nextWake();
    const KeyPress pressed = route.keys->press(BoxKey::paste, focus);
    if (pressed != KeyPress::posted) {
        const PasteWriteResult notPasted = PasteWriteResult::notWritten(notPostedReason(pressed));
        co_return pasteboard.changeCount() == c1 ? restore(notPasted) : notPasted;
    }

    PasteWriteResult result = PasteWriteResult::unverified();
    if (route.timing.verifyTimeoutMs >= 0) {
        int waited = 0;
        for (;;) {
            co_await route.sleeper->sleep(route.timing.pollMs, wake);
            waited += route.timing.pollMs;
            wake = nextWake(); // before the look: no take or insertion after it is missed
            // An application that reads the clipboard on its main thread answers nothing else until it has the
            // fix, and it has to ask us for it: its box is read only once the fix was taken, where that is told.
            const std::optional<qint64> taken = takenBefore ? pasteboard.takenCount() : std::nullopt;
            if (before && (!taken || *taken != *takenBefore)) {
                const std::optional<QString> now = focus.value();
                if (now && PasteVerify::exact(*before, original, fixed, *now)) {
                    result = PasteWriteResult::verified();
                    break;
                }
            }
            if (route.timing.verifyTimeoutMs < waited)
                break;
        }
    }

    // Only while the clipboard still holds the fix: a later writer keeps what it wrote.
    co_return pasteboard.changeCount() == c1 ? restore(result) : result;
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
