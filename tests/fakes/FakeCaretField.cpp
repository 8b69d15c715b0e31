/*
 * Simulates a text box whose reads can be made to fail separately and whose writes may land, be
 * altered or be lost, whatever answer they give. Counts and attributed text are worked out from
 * the value, which a landed write replaces together with the selection.
 */
#include "fakes/FakeCaretField.h"

namespace mendra::fakes {

std::optional<TextSpan> FakeCaretField::selectedRange()
{
    ++rangeReads;
    // Runs ahead of the read, so a change the hook makes is already seen by this one.
    if (beforeRangeRead)
        beforeRangeRead(rangeReads);
    return TextBoxFake::selectedRange();
}

std::optional<QString> FakeCaretField::currentValue()
{
    if (!valueReadable)
        return std::nullopt;
    return TextBoxFake::currentValue();
}

std::optional<qint64> FakeCaretField::characterCount()
{
    if (!readable || !countReadable)
        return std::nullopt;
    return countOverride ? *countOverride : value.size();
}

std::optional<AttributedString> FakeCaretField::attributedText(TextSpan span)
{
    const QString text = attributedTextOverride ? *attributedTextOverride : value;
    if (!readable || !attributedReadable || span.location < 0 || span.length < 0
        || span.location + span.length > text.size())
        return std::nullopt;
    AttributedString out{text.mid(span.location, span.length), {}};
    for (const AttributedString::Run& run : runs) {
        // Runs are cut to the asked span and rebased to its start: run {2, 5} asked for as {4, 6}
        // becomes {0, 3}.
        const qint64 from = std::max(run.span.location, span.location);
        const qint64 to = std::min(run.span.location + run.span.length, span.location + span.length);
        if (to > from)
            out.runs.append({{from - span.location, to - from}, run.attributes});
    }
    return out;
}

ValueWrite FakeCaretField::setValue(const QString& text)
{
    valueWrites.append(text);
    if (valueWritesLand) {
        value = transformOnSet ? transformOnSet(text) : text;
        selection = selectsAllOnSet ? TextSpan{0, value.size()} : TextSpan{value.size(), 0};
    }
    if (unreadableAfterSet)
        readable = false;
    // The answer is independent of what landed: an unanswered or refused write may still have
    // changed the value.
    if (!answersSetValue)
        return ValueWrite::unanswered;
    return acceptsSetValue ? ValueWrite::taken : ValueWrite::refused;
}

} // namespace mendra::fakes
