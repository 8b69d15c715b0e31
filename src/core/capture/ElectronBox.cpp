/*
 * Reads the whole text of a box in which nothing is selected: selects all by keystroke, copies,
 * puts the caret back and returns a snapshot with a target for pasting over the box. `read` first
 * makes its checks without pressing a key, then selects and copies, only noting the outcome in
 * `Copy`, and judges that outcome once `putCaretBack` has run. A return added between the posted
 * Select All and `putCaretBack` would leave the user's text selected. An empty success means there
 * is nothing here to read; an error says why a box was refused.
 */
#include "capture/ElectronBox.h"

#include "capture/BoxField.h"
#include "capture/CaretPolicy.h"
#include "capture/ElectronBoxTarget.h"
#include "capture/KeyStroker.h"
#include "capture/PasteCapture.h"
#include "capture/PasteSnapshot.h"
#include "capture/SlackDelta.h"
#include "support/Sleeper.h"
#include "words/Characters.h"

namespace mendra::ElectronBox {
namespace {

SelectionRead refuse(SelectionReadError error)
{
    return SelectionRead::failure(error);
}

// Used for comparing only. A lone carriage return is kept and still counts as a difference.
QString withLineFeeds(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// What the copy of the read left to decide on.
struct Copy {
    // Stays empty, like the other two, when Select All did not cover the box in time and no copy
    // was tried.
    std::optional<PastePayload> payload;
    std::optional<PasteCaptureError> error;
    std::optional<FocusCheck> focusBefore; // a focus that was not the same, so the copy was skipped
};

// Whether a plain paste can write the copy back without losing anything. Browsers put their copy on the clipboard
// as HTML too, however plain the box: such a copy passes when neither its HTML nor the box's own runs show any
// formatting.
bool pastesBack(const PastePayload& copied, BoxField& field, TextSpan whole, const QString& value)
{
    switch (copied.format) {
    case CopyFormat::plain:
        return true;
    case CopyFormat::slack: {
        // A trial run that maps the text onto itself: when even the unchanged text cannot be
        // carried over, the box counts as formatted.
        const auto texty = copied.custom.constFind(SlackDelta::textyKey);
        return texty != copied.custom.constEnd()
            && SlackDelta::remap(*texty, copied.plain, copied.plain).has_value();
    }
    case CopyFormat::other:
        break;
    }
    if (copied.carriesFormatting())
        return false;
    // Runs that cannot be read count as formatting, and so do runs whose text differs from the
    // box's value, since they would not describe what the paste replaces.
    const std::optional<AttributedString> attributed = field.attributedText(whole);
    return attributed && sameText(attributed->text, value) && CaretPolicy::isPlain(*attributed);
}

} // namespace

std::optional<bool> sensitivity(BoxField& field)
{
    return CaretPolicy::sensitivity(field);
}

// The pointers come by value so that the coroutine's frame keeps the box and the sleeper alive
// while it is suspended.
QCoro::Task<bool> waitForRange(std::shared_ptr<BoxField> field, std::function<bool(std::optional<TextSpan>)> settled,
                               std::shared_ptr<Sleeper> sleeper, PasteTiming timing)
{
    // Adds up the sleeps asked for, not the time passed, so slow range reads lengthen the real
    // wait. The range is read before the first sleep and once more after the last: with a timeout
    // of 100 and a poll of 30, at 0, 30, 60, 90 and 120 ms. `pollMs` must be above 0 for the sum
    // to reach the bound.
    int slept = 0;
    for (;;) {
        if (settled(field->selectedRange()))
            co_return true;
        if (slept >= timing.copyTimeoutMs)
            co_return false;
        co_await sleeper->sleep(timing.pollMs);
        slept += timing.pollMs;
    }
}

// Tries to set the range directly and falls back on a key press when the box does not follow.
// `stillSelected` also covers the cases where a remaining selection cannot be ruled out.
QCoro::Task<CaretBack> putCaretBack(std::shared_ptr<BoxField> field, TextSpan caret, std::shared_ptr<KeyStroker> keys,
                                    std::shared_ptr<Sleeper> sleeper, PasteTiming timing)
{
    const auto atCaret = [caret](std::optional<TextSpan> range) { return range == caret; };
    if (atCaret(field->selectedRange()))
        co_return CaretBack::restored;
    if (field->setSelectedRange(caret) && co_await waitForRange(field, atCaret, sleeper, timing))
        co_return CaretBack::restored;

    const std::optional<TextSpan> now = field->selectedRange();
    if (!now)
        co_return CaretBack::stillSelected;
    // With nothing selected an arrow key would only move the caret further, so none is pressed.
    if (now->length == 0)
        co_return CaretBack::elsewhere;

    // The right arrow collapses a selection to its end. With 12 characters selected the caret
    // lands at 12, which is `restored` if it stood there before and `elsewhere` if it stood at 5.
    const KeyPress arrow = keys->press(BoxKey::rightArrow, *field);
    // `failed` goes on to the wait just as `posted` does: there the range itself decides.
    if (arrow == KeyPress::refused || arrow == KeyPress::unchecked)
        co_return CaretBack::stillSelected;
    const auto collapsed = [](std::optional<TextSpan> range) { return range && range->length == 0; };
    if (!co_await waitForRange(field, collapsed, sleeper, timing))
        co_return CaretBack::stillSelected;
    co_return atCaret(field->selectedRange()) ? CaretBack::restored : CaretBack::elsewhere;
}

QCoro::Task<SelectionRead> read(std::shared_ptr<BoxField> field, std::shared_ptr<PasteboardStore> pasteboard,
                                std::shared_ptr<KeyStroker> keys, std::shared_ptr<Sleeper> sleeper,
                                PasteTiming timing, Logger log)
{
    // Nothing is pressed until the box is known to be a plain, readable, unselected, unsecret text box whose
    // value covers it, and the user's clipboard is one that can be put back.
    const AttributeRead role = field->role();
    if (role.kind() == AttributeRead::Kind::absent)
        co_return SelectionRead(std::nullopt);
    if (role.kind() == AttributeRead::Kind::failed)
        co_return refuse(SelectionReadError::cannotReadField);
    if (!CaretPolicy::textRoles().contains(role.text()))
        co_return SelectionRead(std::nullopt);

    const AttributeRead subrole = field->subrole();
    if (subrole.kind() == AttributeRead::Kind::failed)
        co_return refuse(SelectionReadError::cannotReadField);
    // A box without a subrole passes.
    if (subrole.kind() == AttributeRead::Kind::value) {
        if (subrole.text() == CaretPolicy::secureSubrole())
            co_return refuse(SelectionReadError::sensitiveField);
        if (subrole.text() == CaretPolicy::searchSubrole())
            co_return SelectionRead(std::nullopt);
    }

    const std::optional<TextSpan> selected = field->selectedRange();
    if (!selected)
        co_return refuse(SelectionReadError::cannotReadField);
    // Select All would destroy this selection, and only a caret is put back afterwards.
    if (selected->length != 0)
        co_return refuse(SelectionReadError::selectionChanged);
    const TextSpan caret{selected->location, 0};

    // A box whose sensitivity cannot be told is refused, not taken for an ordinary one.
    const std::optional<bool> sensitive = sensitivity(*field);
    if (!sensitive)
        co_return refuse(SelectionReadError::cannotReadField);
    if (*sensitive)
        co_return refuse(SelectionReadError::sensitiveField);

    // Asked before the value, so that an overlong text is refused without fetching it. The value's
    // own size is tested as well, because it comes from a separate call.
    const std::optional<qint64> count = field->characterCount();
    if (!count)
        co_return refuse(SelectionReadError::cannotReadField);
    if (*count > limit)
        co_return refuse(SelectionReadError::fieldTooLong);

    const std::optional<QString> value = field->value();
    if (!value)
        co_return refuse(SelectionReadError::cannotReadField);
    if (value->size() > limit)
        co_return refuse(SelectionReadError::fieldTooLong);
    if (Characters::trimmed(*value).isEmpty())
        co_return SelectionRead(std::nullopt);
    // The count becomes the range that Select All must reach, so it has to be in the value's
    // units. QString counts UTF-16 units: a box that reports 1 for an emoji stored as a surrogate
    // pair, size 2, is refused.
    if (*count != value->size())
        co_return refuse(SelectionReadError::cannotVerifySelection);
    // Paragraphs, links and pictures stand in the text as objects of their own, which a paste of plain text over
    // the whole box would flatten.
    if (value->contains(CaretPolicy::objectReplacement))
        co_return refuse(SelectionReadError::formattedField);

    if (const auto saveable = co_await PasteSnapshot::stable(pasteboard); !saveable)
        co_return refuse(saveable.error() == PasteCaptureError::incompleteSnapshot
                             ? SelectionReadError::clipboardNotSaveable
                             : SelectionReadError::clipboardChanged);

    switch (keys->press(BoxKey::selectAll, *field)) {
    case KeyPress::failed:
    case KeyPress::unchecked:
        co_return refuse(SelectionReadError::cannotReadField);
    case KeyPress::refused:
        co_return refuse(SelectionReadError::focusMoved);
    case KeyPress::posted:
        break;
    }

    // From here on the caret goes back before the read ends, whatever happens.
    const TextSpan whole{0, *count};
    // Running out of time is no reason to return: part of the text may be selected by now, so the
    // caret is put back all the same.
    const bool allSelected =
        co_await waitForRange(field, [whole](std::optional<TextSpan> range) { return range == whole; }, sleeper, timing);

    Copy copy;
    if (allSelected) {
        const FocusCheck focus = field->focusCheck();
        if (focus != FocusCheck::same) {
            copy.focusBefore = focus;
        } else {
            const PasteCapture capture(pasteboard, keys, sleeper, timing, log);
            const PasteCapture::CopyResult result = co_await capture.copy(field, PasteCapture::Expect::due, *value);
            // A copy that was not posted can come back as an error or as an outcome. Both are
            // noted as the same error, so that one case below handles them.
            if (!result)
                copy.error = result.error();
            else if (result->kind() == PasteCapture::Outcome::Kind::copyNotPosted)
                copy.error = PasteCaptureError::copyNotPosted;
            else
                copy.payload = result->payload();
        }
    }

    const CaretBack caretBack = co_await putCaretBack(field, caret, keys, sleeper, timing);
    const bool stillSelected = caretBack == CaretBack::stillSelected;

    // A selection the user would type over is reported before everything but a clipboard that was lost.
    bool focusUnsure = false;
    if (copy.error) {
        switch (*copy.error) {
        case PasteCaptureError::focusMoved:
            co_return refuse(stillSelected ? SelectionReadError::stillSelected : SelectionReadError::focusMoved);
        case PasteCaptureError::copyNotPosted:
        case PasteCaptureError::focusUnreadable:
            if (stillSelected)
                co_return refuse(SelectionReadError::stillSelected);
            // Not final yet: the focus check below may find that the focus moved, which is then
            // reported instead of an unreadable box.
            focusUnsure = true;
            break;
        case PasteCaptureError::incompleteSnapshot:
            co_return refuse(SelectionReadError::clipboardNotSaveable);
        case PasteCaptureError::restoreFailed:
            co_return refuse(SelectionReadError::clipboardRestoreFailed);
        case PasteCaptureError::clipboardChanged:
            co_return refuse(SelectionReadError::clipboardChanged);
        }
    } else if (stillSelected) {
        co_return refuse(SelectionReadError::stillSelected);
    }

    // A focus noted before the copy counts even if the focus has come back since, because it is
    // why nothing was copied.
    switch (copy.focusBefore ? *copy.focusBefore : field->focusCheck()) {
    case FocusCheck::moved:
        co_return refuse(SelectionReadError::focusMoved);
    case FocusCheck::failed:
        co_return refuse(SelectionReadError::cannotReadField);
    case FocusCheck::same:
        break;
    }
    if (focusUnsure)
        co_return refuse(SelectionReadError::cannotReadField);

    // A caret that ended up elsewhere spoils the read even after a good copy: the target below is
    // built with the old position.
    if (caretBack == CaretBack::elsewhere || !allSelected)
        co_return refuse(SelectionReadError::cannotVerifySelection);
    if (!copy.payload || copy.payload->plain.isEmpty())
        co_return refuse(SelectionReadError::cannotVerifySelection);
    const PastePayload& copied = *copy.payload;
    if (copied.plain.size() > limit)
        co_return refuse(SelectionReadError::fieldTooLong);
    // The copy must hold all of the box's text, or a paste over `whole` would replace text it
    // never contained. Line ends may differ: "a\r\nb" matches "a\nb".
    if (!sameText(withLineFeeds(copied.plain), withLineFeeds(*value)))
        co_return refuse(SelectionReadError::cannotVerifySelection);
    if (!pastesBack(copied, *field, whole, *value))
        co_return refuse(SelectionReadError::formattedField);

    auto target = std::make_shared<ElectronBoxTarget>(field, pasteboard, keys, sleeper, copied, *value, whole, caret,
                                                      timing, log);
    // The snapshot's text is the copy's, line ends included; the target was also given the box's
    // own value, which may differ in them.
    SelectionSnapshot snapshot(copied.plain);
    snapshot.boxPaste = target;
    // The gate shares ownership of the target, so it can still be asked after `boxPaste` is
    // dropped.
    snapshot.sendGate = [target] { return target->gate(); };
    co_return SelectionRead(std::optional<SelectionSnapshot>(std::move(snapshot)));
}

} // namespace mendra::ElectronBox
