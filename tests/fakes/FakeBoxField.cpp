/*
 * Plays an editor's part over a text and a selection: keys change them, and the reads report them
 * unless a switch or script says otherwise. A posted key goes through the handler attach sets into
 * perform, which acts on the box and the fake clipboard. Copy and Paste depend on the selection
 * left by earlier steps, so Select All has to come before a Copy of everything.
 */
#include "fakes/FakeBoxField.h"

#include <utility>

#include "fakes/FakeKeyStroker.h"
#include "fakes/FakePasteboardStore.h"

namespace mendra::fakes {

FocusCheck FakeBoxField::focusCheck()
{
    ++focusChecks;
    return focusScript ? focusScript(focusChecks) : focus;
}

std::optional<QString> FakeBoxField::value()
{
    ++valueReads;
    // Read before the hook runs, so text changed in afterValueRead shows up only in the next read.
    std::optional<QString> v = valueReadable ? std::optional<QString>(text) : std::nullopt;
    if (afterValueRead)
        afterValueRead(valueReads);
    return v;
}

std::optional<QString> FakeBoxField::axSelectedText()
{
    // A span past the end goes unanswered instead of being clipped as mid would: with 5
    // characters, {3, 4} ends at 7 and gives nullopt.
    if (!valueReadable || selection.location < 0 || selection.location + selection.length > text.size())
        return std::nullopt;
    return text.mid(selection.location, selection.length);
}

std::optional<qint64> FakeBoxField::characterCount()
{
    if (!countReadable)
        return std::nullopt;
    return countOverride ? *countOverride : qint64(text.size());
}

std::optional<TextSpan> FakeBoxField::selectedRange()
{
    ++rangeReads;
    if (rangeScript)
        return rangeScript(rangeReads);
    if (!rangeReadable)
        return std::nullopt;
    return selection;
}

bool FakeBoxField::setSelectedRange(TextSpan span)
{
    // Refused spans are recorded too; with setRangeLands off the answer is still true while the
    // selection stays put.
    rangeSets.push_back(span);
    if (acceptsSetRange && setRangeLands)
        selection = span;
    return acceptsSetRange;
}

bool FakeBoxField::perform(BoxKey key, FakePasteboardStore& pasteboard)
{
    switch (key) {
    case BoxKey::selectAll:
        if (selectAllWorks)
            selection = {0, text.size()};
        break;
    case BoxKey::copy:
        if (copyWrites && selection.length > 0) {
            QString copied = text.mid(selection.location, selection.length);
            if (copyTransform)
                copied = copyTransform(copied);
            QMap<QString, QByteArray> item = copyExtras;
            // Inserted after the extras, so the copied text wins over an extra of the same type.
            item.insert(FakePasteboardStore::plainType, copied.toUtf8());
            pasteboard.otherWriter({item});
        }
        break;
    case BoxKey::paste:
        // The take comes before the text is read, and happens even when pasteLands is off.
        if (pasteTakes)
            pasteboard.take(pid);
        if (const std::optional<QString> pasted = pasteboard.text(); pasteLands && pasteTakes && pasted)
            insert(*pasted);
        break;
    case BoxKey::rightArrow:
        if (arrowCollapses)
            selection = {arrowLandsAt ? *arrowLandsAt : selection.location + selection.length, 0};
        break;
    }
    if (afterKey)
        afterKey(key);
    return true;
}

void FakeBoxField::insert(const QString& pasted)
{
    const QString in = pasteTransform ? pasteTransform(pasted) : pasted;
    // Pasting XYZ over {1, 2} in abcdef gives aXYZdef with the caret at 1 + 3 = 4.
    text.replace(selection.location, selection.length, in);
    selection = {selection.location + in.size(), 0};
}

void FakeBoxField::pasteLate(FakePasteboardStore& pasteboard)
{
    pasteboard.take(pid);
    if (const std::optional<QString> pasted = pasteboard.text())
        insert(*pasted);
    // A fresh token is in place before the old one is cancelled, so the next insertion does not
    // start out already told.
    CancelToken told = std::exchange(insertion, CancelToken());
    told.cancel();
}

void FakeBoxField::attach(FakeKeyStroker& keys, FakePasteboardStore& pasteboard)
{
    // The handler keeps the box and clipboard by reference; both must outlive any post through
    // these keys.
    keys.onPost = [this, &pasteboard](BoxKey key) { return perform(key, pasteboard); };
}

} // namespace mendra::fakes
