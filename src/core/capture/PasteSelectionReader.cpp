/*
 * Turns a captured focus and range into one selection read. readSelection() asks for the focus and
 * hands copies of the reader's state to readWith(), which settles a bare caret without a Copy,
 * checks that the focus still holds, and only then lets PasteCapture copy. The outcome becomes a
 * snapshot, nothing or an error; a snapshot copied out of an element also carries the paste target
 * for writing back.
 */
#include "capture/PasteSelectionReader.h"

#include "capture/ClipboardPasteTarget.h"
#include "capture/PasteCapture.h"
#include "capture/PasteFocus.h"

namespace mendra {
namespace {

// Copies of the reader's state, kept in the coroutine's frame so that a suspended read never
// reaches back to the reader.
struct Read {
    std::shared_ptr<PasteboardStore> pasteboard;
    std::shared_ptr<KeyStroker> keys;
    std::shared_ptr<Sleeper> sleeper;
    PasteTiming timing;
    std::function<QCoro::Task<SelectionRead>()> emptySelection;
    std::shared_ptr<PasteFocus> processFocus;
    Logger log;
};

// Takes the callable by value, so its captures live in this frame while the task it started is
// awaited.
QCoro::Task<SelectionRead> orNothing(std::function<QCoro::Task<SelectionRead>()> read)
{
    if (!read)
        co_return SelectionRead(std::nullopt);
    co_return co_await read();
}

// A clipboard that cannot be saved allows no copy: the element's own selected text is the most there is.
SelectionRead selectedTextAlone(const std::shared_ptr<PasteFocus>& element)
{
    const std::optional<QString> text = element ? element->axSelectedText() : std::nullopt;
    if (!text || text->isEmpty())
        return SelectionRead(std::nullopt);
    return SelectionRead(SelectionSnapshot(*text));
}

SelectionReadError readErrorOf(PasteCaptureError error)
{
    switch (error) {
    case PasteCaptureError::clipboardChanged: return SelectionReadError::clipboardChanged;
    case PasteCaptureError::restoreFailed: return SelectionReadError::clipboardRestoreFailed;
    case PasteCaptureError::focusMoved: return SelectionReadError::focusMoved;
    case PasteCaptureError::focusUnreadable: return SelectionReadError::cannotReadField;
    case PasteCaptureError::copyNotPosted: return SelectionReadError::cannotReadField;
    case PasteCaptureError::incompleteSnapshot: break; // answered by selectedTextAlone
    }
    return SelectionReadError::clipboardChanged;
}

QCoro::Task<SelectionRead> readWith(Read read, PasteSelectionReader::FocusPair focus)
{
    const auto& [element, range] = focus;
    // A known empty range is a caret: no Copy is pressed and the focus is not checked. A missing
    // range is not taken for a caret and goes on to the copy.
    if (range && range->length == 0)
        co_return co_await orNothing(read.emptySelection);

    const std::shared_ptr<PasteFocus> source = element ? element : read.processFocus;
    if (!source)
        co_return SelectionRead::failure(SelectionReadError::cannotReadField);
    switch (source->focusCheck()) {
    case FocusCheck::same: break;
    case FocusCheck::moved: co_return SelectionRead::failure(SelectionReadError::focusMoved);
    case FocusCheck::failed: co_return SelectionRead::failure(SelectionReadError::cannotReadField);
    }

    const PasteCapture capture(read.pasteboard, read.keys, read.sleeper, read.timing, read.log);
    // A known range of, say, 5 makes the copy due; without a range perhaps nothing is selected,
    // and a copy that brings nothing is an ordinary outcome.
    const PasteCapture::CopyResult copied =
        co_await capture.copy(source, range ? PasteCapture::Expect::due : PasteCapture::Expect::maybe);
    if (!copied) {
        // Given `element`, not `source`: with only processFocus to copy from, this ends as nothing
        // selected.
        if (copied.error() == PasteCaptureError::incompleteSnapshot)
            co_return selectedTextAlone(element);
        co_return SelectionRead::failure(readErrorOf(copied.error()));
    }
    switch (copied->kind()) {
    case PasteCapture::Outcome::Kind::copied: {
        const PastePayload& payload = *copied->payload();
        SelectionSnapshot snapshot(payload.plain);
        if (element)
            snapshot.paste = std::make_shared<ClipboardPasteTarget>(read.pasteboard, read.keys, element, read.sleeper,
                                                                    payload, read.timing, read.log);
        co_return SelectionRead(std::move(snapshot));
    }
    case PasteCapture::Outcome::Kind::nothingCopied:
        // Only an unknown range falls back to emptySelection. A range of 5 that copied nothing
        // gives an empty result, so the whole box is not read in place of a selection.
        if (!range)
            co_return co_await orNothing(read.emptySelection);
        co_return SelectionRead(std::nullopt);
    case PasteCapture::Outcome::Kind::copyNotPosted:
        break;
    }
    co_return SelectionRead::failure(SelectionReadError::cannotReadField);
}

} // namespace

PasteSelectionReader::PasteSelectionReader(std::shared_ptr<PasteboardStore> pasteboard,
                                           std::shared_ptr<KeyStroker> keys, std::shared_ptr<Sleeper> sleeper,
                                           std::function<FocusPair()> focus, Logger log)
    : pasteboard_(std::move(pasteboard)), keys_(std::move(keys)), sleeper_(std::move(sleeper)),
      focus_(std::move(focus)), log_(log)
{
}

QCoro::Task<SelectionRead> PasteSelectionReader::readSelection()
{
    // Not a coroutine itself: the focus is asked for during the call, and later changes to the
    // public fields do not reach this read.
    FocusPair focus = focus_ ? focus_() : FocusPair{};
    return readWith(Read{pasteboard_, keys_, sleeper_, timing, emptySelection, processFocus, log_}, std::move(focus));
}

} // namespace mendra
