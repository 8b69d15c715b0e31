/*
 * Replaces one fixed word in the box by the user's original. keep() checks the edit against its
 * own copy of the text, then the box against that copy, and only then selects, writes and reads
 * back. The copy, the range and the shifts change only after a confirmed write, so a refused call
 * leaves them as they were.
 */
#include "words/KeepMineSession.h"

#include "words/Characters.h"
#include "words/Utf16.h"

namespace mendra {

KeepMineSession::KeepMineSession(std::shared_ptr<TextTarget> target, TextSpan range, QString text)
    : target_(std::move(target)), range_(range), text_(std::move(text))
{
}

KeepMine::Outcome KeepMineSession::keep(const WordEdit& edit)
{
    using KeepMine::Outcome;
    if (lost_ || done_.contains(edit) || !target_)
        return Outcome::notRestored();

    const QString& fixedWord = edit.change.fixed;
    const QString& original = edit.change.original;
    const qint64 location = edit.at.location;
    const qint64 length = edit.at.length;

    // Earlier put-backs before this word moved it.
    qint64 shift = 0;
    // If a word at 4 grew by one unit when put back, a word at 10 in the fixed text is now at 11.
    for (const Shift& s : shifts_)
        if (s.at < location)
            shift += s.delta;
    const qint64 place = location + shift;
    // Subtracting place, already known to lie within the text, avoids the overflow that place +
    // length could cause.
    if (place < 0 || length < 0 || place > text_.size() || length > text_.size() - place)
        return Outcome::notRestored();
    if (!Characters::equal(Utf16::decoded(text_, place, place + length), fixedWord))
        return Outcome::notRestored();

    // The user edited the box since: leave it alone.
    const std::optional<QString> inBox = target_->string(range_);
    if (!inBox || !Characters::equal(*inBox, text_))
        return Outcome::notRestored();

    const qint64 boxPlace = range_.location + place;
    if (!target_->setSelectedRange({boxPlace, length}))
        return Outcome::notRestored();
    // Confirms what is really selected before it is replaced.
    const std::optional<QString> selected = target_->selectedText();
    if (!selected || !Characters::equal(*selected, fixedWord))
        return Outcome::notRestored();
    if (!target_->setSelectedText(original))
        return Outcome::notRestored();

    const std::optional<QString> readBack = target_->string({boxPlace, original.size()});
    if (!readBack || !Characters::equal(*readBack, original)) {
        // The copy may no longer match the box, so every later call returns notRestored.
        lost_ = true;
        return Outcome::unverified();
    }

    const qint64 delta = original.size() - length;
    text_ = text_.left(place) + original + text_.mid(place + length);
    range_.length += delta;
    // Stores the place in the fixed text, not the shifted one, because later edits are compared in
    // those same units.
    shifts_.push_back({location, delta});
    done_.insert(edit);
    return Outcome::restored(range_, text_);
}

} // namespace mendra
