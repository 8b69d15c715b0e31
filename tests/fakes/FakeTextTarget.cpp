/*
 * Plays a text box over a string and one selection: reading or replacing a span needs it to lie
 * within the value, and a write that lands moves the selection later reads use.
 */
#include "fakes/FakeTextTarget.h"

namespace mendra::fakes {

namespace {
bool inside(const QString& value, TextSpan span)
{
    // The end may equal the size, so a caret after the last character is allowed: in five
    // characters {5, 0} passes and {3, 3} does not.
    return span.location >= 0 && span.length >= 0 && span.location + span.length <= value.size();
}
} // namespace

std::optional<QString> FakeTextTarget::selectedText()
{
    return string(selection);
}

std::optional<TextSpan> FakeTextTarget::selectedRange()
{
    if (!readable)
        return std::nullopt;
    return selection;
}

bool FakeTextTarget::setSelectedText(const QString& text)
{
    writes.append(text);
    if (!settable || !inside(value, selection))
        return false;
    if (writesLand) {
        value.replace(selection.location, selection.length, text);
        // Leaves a caret after the new text: four units written over {2, 3} give {6, 0}.
        selection = {selection.location + text.size(), 0};
    }
    return true;
}

bool FakeTextTarget::setSelectedRange(TextSpan span)
{
    if (!inside(value, span))
        return false;
    selection = span;
    return true;
}

std::optional<QString> FakeTextTarget::string(TextSpan span)
{
    if (!readable || !inside(value, span))
        return std::nullopt;
    return value.mid(span.location, span.length);
}

std::optional<QString> FakeTextTarget::currentValue()
{
    if (!readable)
        return std::nullopt;
    return value;
}

} // namespace mendra::fakes
