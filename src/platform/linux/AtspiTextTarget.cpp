/*
 * Reads and edits the text of one accessible for callers that count in UTF-16, while the element
 * counts in its toolkit's own unit. Going out, unitSelection gives the selection in toolkit units
 * and a prefix of the text converts it. Coming in, a prefix long enough for the span is read first
 * and converts the other way. An unreachable bus or a failed read ends in nothing or false.
 */
#include "AtspiTextTarget.h"

#include "AtspiConnection.h"
#include "ChromiumSelection.h"

namespace mendra {

AtspiTextTarget::AtspiTextTarget(AtspiConnection& connection, AtspiElement element)
    : connection_(connection), element_(std::move(element)), unit_(OffsetUnit::codePoint)
{
    if (usable()) {
        // The unit is settled only here: an element built while the bus is unreachable keeps
        // code-point offsets.
        MessagingTimeout bound(MessagingTimeout::boxReadMs);
        const auto toolkit = element_.toolkit();
        unit_ = AtspiElement::unitOf(toolkit);
        chromium_ = toolkit == QLatin1String("Chromium");
    }
}

bool AtspiTextTarget::usable()
{
    return element_ && connection_.ensureConnected();
}

std::optional<QString> AtspiTextTarget::prefixReachingUnits(qint64 unitEnd)
{
    const auto count = element_.characterCount();
    if (!count || unitEnd < 0 || unitEnd > *count)
        return std::nullopt;
    return element_.text(0, std::min(unitEnd + 1, *count));
}

std::optional<QString> AtspiTextTarget::prefixReaching(qint64 utf16End)
{
    // A UTF-16 offset is never smaller than the code-point offset of the same place, so reading that many
    // units of either kind reaches it.
    const auto count = element_.characterCount();
    if (!count || utf16End < 0)
        return std::nullopt;
    auto prefix = element_.text(0, std::min(utf16End + 1, *count));
    // The length is checked after the read because the count may be in code points: an emoji
    // between two letters counts 3 but has UTF-16 size 4, so an end of 4 passes and 5 is refused.
    if (!prefix || prefix->size() < utf16End)
        return std::nullopt;
    return prefix;
}

std::optional<TextOffsets::UnitRange> AtspiTextTarget::unitSelection()
{
    if (!usable())
        return std::nullopt;
    const auto reported = element_.selection();
    if (!reported || !chromium_)
        return reported;
    // Chromium's report is repaired from the caret and the whole text; when either cannot be read
    // the answer is nothing, not the unrepaired range.
    const auto caret = element_.caret();
    const auto count = element_.characterCount();
    const auto text = count ? element_.text(0, *count) : std::nullopt;
    if (!caret || !text)
        return std::nullopt;
    return ChromiumSelection::repaired(*text, *reported, *caret);
}

std::optional<TextSpan> AtspiTextTarget::selectedRange()
{
    MessagingTimeout bound(MessagingTimeout::boxReadMs);
    const auto range = unitSelection();
    if (!range)
        return std::nullopt;
    const auto prefix = prefixReachingUnits(range->end);
    if (!prefix)
        return std::nullopt;
    return TextOffsets::fromUnits(*prefix, *range, unit_);
}

std::optional<QString> AtspiTextTarget::selectedText()
{
    MessagingTimeout bound(MessagingTimeout::boxReadMs);
    const auto range = unitSelection();
    if (!range)
        return std::nullopt;
    // An empty selection answers with an empty string, so that nothing can mean the selection was
    // not read.
    if (range->start == range->end)
        return QString();
    return element_.text(range->start, range->end);
}

bool AtspiTextTarget::setSelectedText(const QString& text)
{
    MessagingTimeout bound(MessagingTimeout::boxReadMs);
    const auto range = unitSelection();
    return range && element_.replace(*range, text);
}

bool AtspiTextTarget::setSelectedRange(TextSpan span)
{
    if (!usable() || span.location < 0 || span.length < 0)
        return false;
    MessagingTimeout bound(MessagingTimeout::boxReadMs);
    const auto prefix = prefixReaching(span.location + span.length);
    if (!prefix)
        return false;
    const auto units = TextOffsets::toUnits(*prefix, span, unit_);
    return units && element_.select(*units);
}

std::optional<QString> AtspiTextTarget::string(TextSpan span)
{
    if (!usable() || span.location < 0 || span.length < 0)
        return std::nullopt;
    MessagingTimeout bound(MessagingTimeout::boxReadMs);
    const auto prefix = prefixReaching(span.location + span.length);
    // The converted range only tests that the span maps to toolkit units; the result is cut from
    // the UTF-16 prefix, which prefixReaching made long enough.
    if (!prefix || !TextOffsets::toUnits(*prefix, span, unit_))
        return std::nullopt;
    return prefix->sliced(span.location, span.length);
}

std::optional<QString> AtspiTextTarget::currentValue()
{
    if (!usable())
        return std::nullopt;
    MessagingTimeout bound(MessagingTimeout::boxReadMs);
    const auto count = element_.characterCount();
    return count ? element_.text(0, *count) : std::nullopt;
}

} // namespace mendra
