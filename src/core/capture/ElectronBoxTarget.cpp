/*
 * Writes a fix over a whole box by selecting everything and pasting, with checks on both sides of
 * the key press. A write first confirms focus, value and an empty selection, then selects all,
 * waits for the full range, hands over to ClipboardPasteTarget and translates its outcome. Unless
 * that outcome means the paste was sent, the caret goes back before the result is returned. The
 * gate runs similar checks without touching the box.
 */
#include "capture/ElectronBoxTarget.h"

#include "capture/BoxField.h"
#include "capture/CaretPolicy.h"
#include "capture/ClipboardPasteTarget.h"
#include "capture/ElectronBox.h"
#include "capture/KeyStroker.h"
#include "capture/SlackDelta.h"

namespace mendra {
namespace {

// Only a changed selection needs another look at the box; the other kinds map straight across.
BoxWriteResult fromPaste(const PasteWriteResult& pasted, BoxField& field, const QString& value)
{
    switch (pasted.kind()) {
    case PasteWriteResult::Kind::verified:
        return BoxWriteResult::verified;
    case PasteWriteResult::Kind::unverified:
        return BoxWriteResult::unverified;
    case PasteWriteResult::Kind::notTaken:
        return BoxWriteResult::notTaken;
    case PasteWriteResult::Kind::selectionChanged: {
        // The check copy saw other text: the box was edited, or only its selection moved.
        const std::optional<QString> now = field.value();
        if (!now)
            return BoxWriteResult::unreadable;
        // Same text means only the selection moved; different text means an edit that must not be
        // overwritten.
        return sameText(*now, value) ? BoxWriteResult::selectionChanged : BoxWriteResult::changedMeanwhile;
    }
    case PasteWriteResult::Kind::formattingUnmappable:
        return BoxWriteResult::formattingUnmappable;
    case PasteWriteResult::Kind::clipboardChanged:
        return BoxWriteResult::clipboardChanged;
    case PasteWriteResult::Kind::clipboardNotRestored:
        return BoxWriteResult::clipboardNotRestored;
    case PasteWriteResult::Kind::notWritten:
        // The reason is matched by its exact wording, so a reworded reason would end up as the
        // general notWritten.
        if (pasted.reason() == QLatin1String("focus moved"))
            return BoxWriteResult::moved;
        if (pasted.reason() == QLatin1String("focus unreadable"))
            return BoxWriteResult::unreadable;
        return BoxWriteResult::notWritten;
    }
    return BoxWriteResult::notWritten;
}

} // namespace

QCoro::Task<BoxWriteResult> ElectronBoxTarget::pasteOver(Fields box, QString original, QString fixed)
{
    // Refers into the coroutine's own copy of the fields, so it stays valid across every co_await.
    BoxField& field = *box.field;

    // Nothing is pressed until the box is known to be as it was read.
    switch (field.focusCheck()) {
    case FocusCheck::moved:
        co_return BoxWriteResult::moved;
    case FocusCheck::failed:
        co_return BoxWriteResult::unreadable;
    case FocusCheck::same:
        break;
    }
    const std::optional<QString> now = field.value();
    if (!now)
        co_return BoxWriteResult::unreadable;
    if (!sameText(*now, box.value))
        co_return BoxWriteResult::changedMeanwhile;
    const std::optional<TextSpan> selected = field.selectedRange();
    if (!selected)
        co_return BoxWriteResult::unreadable;
    // A selection made since the read belongs to the user, and Select All would destroy it.
    if (selected->length != 0)
        co_return BoxWriteResult::selectionChanged;
    // Tried before any key is pressed, so formatting that cannot follow the fix leaves box and
    // selection untouched. A copy without this entry skips the test.
    const auto texty = box.captured.custom.constFind(SlackDelta::textyKey);
    if (texty != box.captured.custom.constEnd() && !SlackDelta::remap(*texty, original, fixed))
        co_return BoxWriteResult::formattingUnmappable;

    switch (box.keys->press(BoxKey::selectAll, field)) {
    case KeyPress::refused:
        co_return BoxWriteResult::moved;
    case KeyPress::unchecked:
        co_return BoxWriteResult::unreadable;
    case KeyPress::failed:
        co_return BoxWriteResult::notWritten;
    case KeyPress::posted:
        break;
    }

    // Stays notWritten when the full selection never shows up in time; the caret is then still put
    // back, since Select All may have taken effect late.
    BoxWriteResult result = BoxWriteResult::notWritten;
    const TextSpan full = box.full;
    // An unreadable range is an empty optional and never equals the full span, so it keeps the
    // wait going instead of ending it.
    if (co_await ElectronBox::waitForRange(
            box.field, [full](std::optional<TextSpan> range) { return range == full; }, box.sleeper, box.timing)) {
        ClipboardPasteTarget paste(box.pasteboard, box.keys, box.field, box.sleeper, box.captured, box.timing,
                                         box.log);
        const PasteWriteResult pasted = co_await paste.replace(original, fixed);
        result = fromPaste(pasted, field, box.value);
        // Pasted, or still to be taken: the caret stays where the paste puts it.
        if (result == BoxWriteResult::verified || result == BoxWriteResult::unverified
            || result == BoxWriteResult::notTaken)
            co_return result;
    }

    // The paste was not made: the user gets the caret back where it was.
    const ElectronBox::CaretBack back =
        co_await ElectronBox::putCaretBack(box.field, box.caret, box.keys, box.sleeper, box.timing);
    // A clipboard that was not put back outranks a selection left behind, so it is reported first.
    if (result == BoxWriteResult::clipboardNotRestored)
        co_return result;
    // A caret that landed elsewhere does not alter the result: clipboardChanged stays
    // clipboardChanged, but becomes stillSelected if text remains selected.
    co_return back == ElectronBox::CaretBack::stillSelected ? BoxWriteResult::stillSelected : result;
}

ElectronBoxTarget::ElectronBoxTarget(std::shared_ptr<BoxField> field, std::shared_ptr<PasteboardStore> pasteboard,
                                     std::shared_ptr<KeyStroker> keys, std::shared_ptr<Sleeper> sleeper,
                                     PastePayload captured, QString value, TextSpan full, TextSpan caret,
                                     PasteTiming timing, Logger log)
    : fields_{std::move(field), std::move(pasteboard), std::move(keys), std::move(sleeper), std::move(captured),
              std::move(value), full, caret, timing, log}
{
}

// Secrecy is tested first, before the value is read; anything unreadable gives cannotCheck, never
// pass.
SendGate ElectronBoxTarget::gate()
{
    const std::optional<bool> sensitive = ElectronBox::sensitivity(*fields_.field);
    if (!sensitive)
        return SendGate::cannotCheck;
    if (*sensitive)
        return SendGate::sensitive;
    const std::optional<QString> now = fields_.field->value();
    if (!now)
        return SendGate::cannotCheck;
    if (!sameText(*now, fields_.value))
        return SendGate::textChanged;
    const std::optional<TextSpan> selected = fields_.field->selectedRange();
    if (!selected)
        return SendGate::cannotCheck;
    if (selected->length != 0)
        return SendGate::selectionChanged;
    return sendGateFor(fields_.field->focusCheck());
}

QStringList ElectronBoxTarget::protectedLiterals() const
{
    return SlackDelta::atomicLiterals(fields_.captured.custom);
}

QCoro::Task<BoxWriteResult> ElectronBoxTarget::replace(QString original, QString fixed)
{
    // Passes a copy of the fields to a static coroutine, so the running task never reaches back to
    // this object.
    return pasteOver(fields_, std::move(original), std::move(fixed));
}

} // namespace mendra
