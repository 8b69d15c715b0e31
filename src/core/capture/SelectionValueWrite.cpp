#include "capture/SelectionValueWrite.h"

#include "capture/CaretPolicy.h"

#include <limits>

namespace mendra::SelectionValueWrite {

namespace {

// Lone surrogates become U+FFFD, so the fix cannot pair up with a neighbour of the value at a seam.
QString repaired(const QString& text)
{
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QChar c = out[i];
        if (c.isHighSurrogate() && i + 1 < out.size() && out[i + 1].isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            out[i] = QChar::ReplacementCharacter;
    }
    return out;
}

} // namespace

bool splitsSurrogatePair(QStringView text, qint64 offset)
{
    return offset > 0 && offset < text.size() && text[offset - 1].isHighSurrogate() && text[offset].isLowSurrogate();
}

SelectionValueWriteResult write(CaretField& field, TextSpan range, const QString& original,
                                const QString& replacement)
{
    using Result = SelectionValueWriteResult;
    if (range.location < 0 || range.length < 0 || range.location > std::numeric_limits<qint64>::max() - range.length)
        return Result::notPossible();
    const qint64 end = range.location + range.length;

    if (field.valueSettable() != true)
        return Result::notPossible();
    const std::optional<qint64> count = field.characterCount();
    if (!count || *count > CaretPolicy::limit)
        return Result::notPossible();
    const std::optional<AttributedString> attributed = field.attributedText({0, *count});
    if (!attributed || attributed->length() != *count)
        return Result::notPossible();
    if (!CaretPolicy::isPlain(*attributed))
        return Result::notPossible();
    const std::optional<QString> value = field.currentValue();
    if (!value || !sameText(*value, attributed->text))
        return Result::notPossible();
    if (value->size() != *count)
        return Result::changed();
    if (end > *count)
        return Result::notPossible();
    // Rebuilding around half a character would corrupt the text outside the selection.
    if (splitsSurrogatePair(*value, range.location) || splitsSurrogatePair(*value, end))
        return Result::notPossible();
    if (!sameText(QStringView(*value).sliced(range.location, range.length), original))
        return Result::changed();
    const std::optional<TextSpan> selection = field.selectedRange();
    if (!selection)
        return Result::notPossible();
    if (*selection != range)
        return Result::changed();
    if (field.focus() != FocusCheck::same)
        return Result::changed();

    const QString fix = repaired(replacement);
    QString rebuilt = *value;
    rebuilt.replace(range.location, range.length, fix);
    // Judged by what the box holds, not by this answer; but a write left unanswered may still land whenever the
    // box's program catches up, over whatever is there then: nothing may be written after it, and what the box
    // holds now says nothing.
    if (field.setValue(rebuilt) == ValueWrite::unanswered)
        return Result::unconfirmed();

    const std::optional<QString> readBack = field.currentValue();
    if (!readBack)
        return Result::readBackFailed();
    if (!sameText(*readBack, rebuilt))
        return sameText(*readBack, *value) ? Result::notWritten() : Result::unconfirmed();

    const TextSpan written{range.location, fix.size()};
    const TextSpan caret{written.location + written.length, 0};
    // A box that put its caret after the new text itself (a fix that ends the text) needs no move.
    if (field.selectedRange() != caret)
        field.setSelectedRange(caret);
    const std::optional<TextSpan> after = field.selectedRange();
    return after && after->length == 0 ? Result::confirmed(written) : Result::confirmedButSelected(written);
}

} // namespace mendra::SelectionValueWrite
