/*
 * Performs one trial Select All and Copy in the focused box and reports how it went. Control
 * passes through a series of gates: role, caret, clipboard, key press. A gate that fails returns
 * early with its skip reason and no caret result. Once Select All is posted there are no early
 * returns, so later failures are only remembered in `skipped` while control runs on to the caret
 * restoration. The skipFor overloads and probeCaretBack translate capture results into report
 * values.
 */
#include "probe/BoxProbeCopy.h"

#include "capture/ElectronBox.h"
#include "capture/PasteCapture.h"
#include "capture/PasteSnapshot.h"
#include "probe/BoxProbe.h"
#include "probe/RecordingBoxField.h"
#include "probe/RecordingKeys.h"
#include "probe/RecordingPasteboard.h"
#include "support/Sleeper.h"

namespace mendra::BoxProbe {
namespace {

// Nothing means the copy may go ahead; an unreadable focus blocks it just as a moved one does.
std::optional<ProbeCopySkip> skipFor(FocusCheck focus)
{
    switch (focus) {
    case FocusCheck::same: return std::nullopt;
    case FocusCheck::moved: return ProbeCopySkip::notPostedFocusMoved;
    case FocusCheck::failed: break;
    }
    return ProbeCopySkip::notPostedFocusUnreadable;
}

std::optional<ProbeCopySkip> skipFor(const PasteCapture::CopyResult& copied)
{
    // An error means the capture itself broke off; the outcome kinds further down describe a
    // capture that ran to its end.
    if (!copied) {
        switch (copied.error()) {
        case PasteCaptureError::restoreFailed: return ProbeCopySkip::clipboardNotRestored;
        case PasteCaptureError::focusMoved: return ProbeCopySkip::notPostedFocusMoved;
        case PasteCaptureError::focusUnreadable: return ProbeCopySkip::notPostedFocusUnreadable;
        case PasteCaptureError::clipboardChanged:
        case PasteCaptureError::incompleteSnapshot:
        case PasteCaptureError::copyNotPosted: break;
        }
        // An incomplete snapshot lands here too: the clipboard had passed the saveable test before
        // the keys were pressed, so it must have become unsaveable since.
        return ProbeCopySkip::clipboardChanged;
    }
    switch (copied->kind()) {
    case PasteCapture::Outcome::Kind::copied: return std::nullopt;
    case PasteCapture::Outcome::Kind::nothingCopied: return ProbeCopySkip::nothingCopied;
    case PasteCapture::Outcome::Kind::copyNotPosted: break;
    }
    return ProbeCopySkip::notPostedKeyFailed;
}

ProbeCaretBack probeCaretBack(ElectronBox::CaretBack back)
{
    switch (back) {
    case ElectronBox::CaretBack::restored: return ProbeCaretBack::restored;
    case ElectronBox::CaretBack::elsewhere: return ProbeCaretBack::elsewhere;
    case ElectronBox::CaretBack::stillSelected: break;
    }
    return ProbeCaretBack::stillSelected;
}

} // namespace

// The shared pointers are taken by value so that the coroutine keeps these objects alive while it
// is suspended.
QCoro::Task<ProbeCopyResult> probeCopy(std::shared_ptr<RecordingBoxField> box, AttributeRead role,
                                       std::optional<TextSpan> caret, std::shared_ptr<RecordingPasteboard> pasteboard,
                                       std::shared_ptr<RecordingKeys> keys, std::shared_ptr<Sleeper> sleeper,
                                       PasteTiming timing, Logger log)
{
    // These tests come before any key or clipboard access, so an unsuitable box is left untouched.
    if (role.kind() != AttributeRead::Kind::value || !copyRoles().contains(role.text()))
        co_return ProbeCopyResult{ProbeCopySkip::roleNotEligible, std::nullopt};
    if (!caret)
        co_return ProbeCopyResult{ProbeCopySkip::caretUnreadable, std::nullopt};
    // Select All would destroy a selection the user made; a caret of length 0 can be put back from
    // its position alone.
    if (caret->length != 0)
        co_return ProbeCopyResult{ProbeCopySkip::textSelected, std::nullopt};
    // Only a test that the user's clipboard can be put back: the copy capture takes its own snapshot.
    if (const auto saveable = co_await PasteSnapshot::stable(pasteboard); !saveable)
        co_return ProbeCopyResult{saveable.error() == PasteCaptureError::incompleteSnapshot
                                      ? ProbeCopySkip::clipboardNotSaveable
                                      : ProbeCopySkip::clipboardChanged,
                                  std::nullopt};

    // The three unsuccessful results leave no caret to restore, hence the empty second field.
    switch (keys->press(BoxKey::selectAll, *box)) {
    case KeyPress::refused: co_return ProbeCopyResult{ProbeCopySkip::notPostedFocusMoved, std::nullopt};
    case KeyPress::unchecked: co_return ProbeCopyResult{ProbeCopySkip::notPostedFocusUnreadable, std::nullopt};
    case KeyPress::failed: co_return ProbeCopyResult{ProbeCopySkip::selectAllFailed, std::nullopt};
    case KeyPress::posted: break;
    }

    // The copy is tried whether or not a selection showed: the run reports what the box did.
    co_await ElectronBox::waitForRange(
        box, [](std::optional<TextSpan> range) { return range && range->length > 0; }, sleeper, timing);

    // Focus may have moved during the wait, and Copy would then go to another box. A move here
    // gives notPostedFocusMoved with a caret result, while a refused Select All gives the same
    // reason without one.
    std::optional<ProbeCopySkip> skipped = skipFor(box->focusCheck());
    if (!skipped) {
        const PasteCapture capture(pasteboard, keys, sleeper, timing, log);
        skipped = skipFor(co_await capture.copy(box));
    }

    // Select All reached the application: the caret goes back whatever happened since.
    const ElectronBox::CaretBack back = co_await ElectronBox::putCaretBack(box, *caret, keys, sleeper, timing);
    // Both halves are independent: text may have been copied while the caret ended up elsewhere,
    // or the copy skipped and the caret restored.
    co_return ProbeCopyResult{skipped, probeCaretBack(back)};
}

} // namespace mendra::BoxProbe
