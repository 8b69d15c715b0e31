/*
 * Answers the reads and writes of one practice run from the text view's state at that moment;
 * nothing is cached. selectedRange() checks the selection against the text, and the selected text,
 * the write and the snapshot all build on it. When the view is gone they answer with nothing or
 * false.
 */
#include "practice/PracticeTarget.h"

namespace mendra {

PracticeTarget::PracticeTarget(QQuickItem* textView) : view_(textView) {}

std::optional<TextSpan> PracticeTarget::selectedRange()
{
    const std::optional<QString> text = view_.value();
    const std::optional<TextSpan> selection = view_.selection();
    if (!text || !selection || !selection->liesWithin(text->size()))
        return std::nullopt;
    return selection;
}

std::optional<QString> PracticeTarget::selectedText()
{
    const std::optional<TextSpan> range = selectedRange();
    return range ? string(*range) : std::nullopt;
}

bool PracticeTarget::isSelectedTextSettable()
{
    return view_.isEditable();
}

bool PracticeTarget::setSelectedText(const QString& text)
{
    // Taken afresh, so the write covers what is selected now, not what readSelection() saw.
    const std::optional<TextSpan> range = selectedRange();
    // A read-only view refuses the change, as a text view's delegate may.
    if (!range || !view_.isEditable())
        return false;
    return view_.replace(*range, text);
}

bool PracticeTarget::setSelectedRange(TextSpan span)
{
    return view_.select(span);
}

std::optional<QString> PracticeTarget::string(TextSpan span)
{
    const std::optional<QString> text = view_.value();
    if (!text || !span.liesWithin(text->size()))
        return std::nullopt;
    return text->mid(span.location, span.length);
}

std::optional<QString> PracticeTarget::currentValue()
{
    return view_.value();
}

QCoro::Task<SelectionRead> PracticeTarget::readSelection()
{
    const std::optional<QString> text = selectedText();
    const std::optional<TextSpan> range = selectedRange();
    // A caret gives an empty string rather than nullopt, hence the separate test. Nothing is
    // awaited, so text and range come from the same moment.
    if (!text || text->isEmpty() || !range)
        co_return SelectionRead(std::nullopt);
    co_return SelectionRead(SelectionSnapshot(*text, shared_from_this(), range));
}

} // namespace mendra
