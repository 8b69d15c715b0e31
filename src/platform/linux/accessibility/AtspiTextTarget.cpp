/*
 * Converts between the UTF-16 spans callers use and the unit the toolkit counts in, over a prefix
 * of the box's text just long enough to cover the span. Reads begin with the connection's look at
 * the box for this turn, and the element is asked for more text only where the look's start falls
 * short. Selection reads go through unitSelection(), which settles Chromium's ends before they are
 * converted or sliced. Writes tell the looks which parts they touch, so that a later read does not
 * rest on what was there before.
 */
#include "accessibility/AtspiTextTarget.h"

#include "accessibility/AtspiConnection.h"
#include "accessibility/ChromiumSelection.h"

#include <atspi/atspi.h>

namespace mendra {

AtspiTextTarget::AtspiTextTarget(AtspiConnection& connection, AtspiElement element)
    : connection_(connection), element_(std::move(element)), unit_(OffsetUnit::codePoint)
{
    // Unit and toolkit are settled here once. A target made while the bus is down keeps code
    // points and counts as not Chromium, even if the bus connects later.
    if (usable()) {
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

std::optional<QString> AtspiTextTarget::prefixReachingUnits(qint64 unitEnd, qint64 count)
{
    if (unitEnd < 0 || unitEnd > count)
        return std::nullopt;
    // The unit past the end shows the conversion what follows the edge; the count caps it. End 5
    // of 9 reads 0 to 6, end 9 of 9 reads 0 to 9.
    return element_.text(0, std::min(unitEnd + 1, count));
}

std::optional<QString> AtspiTextTarget::prefixReaching(qint64 utf16End, qint64 count)
{
    // A UTF-16 offset is never smaller than the code-point offset of the same place, so reading that many
    // units of either kind reaches it.
    if (utf16End < 0)
        return std::nullopt;
    auto prefix = element_.text(0, std::min(utf16End + 1, count));
    // The size is in UTF-16 units while the count may be in code points. For a, an emoji and b (3
    // code points, 4 UTF-16 units), end 4 reads 0 to 3 and passes; end 5 reads the same text and
    // gives nothing.
    if (!prefix || prefix->size() < utf16End)
        return std::nullopt;
    return prefix;
}

const AtspiElement::TextState& AtspiTextTarget::look()
{
    // Static because a reference to it is returned. Its empty fields fail the callers' checks just
    // as an unanswered read would.
    static const AtspiElement::TextState unread;
    if (!usable())
        return unread;
    return connection_.looks().look(element_, unit_);
}

void AtspiTextTarget::changed(int parts)
{
    connection_.looks().changed(element_, parts);
}

void AtspiTextTarget::wantRuns()
{
    if (usable())
        connection_.looks().wantRuns(element_);
}

ValueWrite AtspiTextTarget::change(int parts, const AtspiElement::Change& change)
{
    // Does not check the bus itself: callers do that first, as setSelectedRange() does.
    return connection_.looks().change(element_, unit_, parts, change);
}

std::optional<AtspiTextTarget::UnitSelection> AtspiTextTarget::unitSelection()
{
    if (!usable())
        return std::nullopt;
    const AtspiElement::TextState& state = look();
    if (!state.selection || !state.count)
        return std::nullopt;
    // Other toolkits' ends are taken as reported, and the lead may then be only the start of the
    // text.
    if (!chromium_)
        return UnitSelection{*state.selection, *state.count, state.lead, state.role};
    const auto whole = AtspiElement::wholeTextOf(state, unit_);
    // The repair counts characters from the start of the text, so a partial lead will not do.
    // Without a caret there is nothing to judge the ends by, and the text is not even asked for.
    const auto text = !state.caret ? std::nullopt : whole ? whole : element_.text(0, *state.count);
    if (!text)
        return std::nullopt;
    const auto repaired = ChromiumSelection::repaired(*text, *state.selection, *state.caret);
    if (!repaired)
        return std::nullopt;
    // The whole text takes the place of the lead, so textOf() and selectedRange() need no further
    // read for Chromium.
    return UnitSelection{*repaired, *state.count, text, state.role};
}

bool AtspiTextTarget::caretInBoxLongerThan(qint64 limit)
{
    if (!usable())
        return false;
    MessagingTimeout bound(MessagingTimeout::boxReadMs);
    const AtspiElement::TextState& state = look();
    if (!state.selection || !state.count || *state.count <= limit || state.selection->start != state.selection->end)
        return false;
    // A miscounted end in Chromium comes as an empty range at 0, so 0 to 0 proves no caret,
    // wherever the caret is reported. An empty range at 7 with the caret at 7 counts; with the
    // caret at 12 it does not.
    return !chromium_ || (state.caret && *state.caret == state.selection->start && *state.caret > 0);
}

bool AtspiTextTarget::selectionLongerThan(qint64 limit)
{
    if (!usable())
        return false;
    MessagingTimeout bound(MessagingTimeout::boxReadMs);
    const AtspiElement::TextState& state = look();
    // Strictly more: a selection from 10 to 30 is not longer than 20. An unread selection gives
    // false.
    return state.selection && state.selection->end - state.selection->start > limit;
}

std::optional<TextSpan> AtspiTextTarget::selectedRange()
{
    MessagingTimeout bound(MessagingTimeout::boxReadMs);
    const auto selection = unitSelection();
    if (!selection)
        return std::nullopt;
    const TextOffsets::UnitRange& range = selection->range;
    // An end past the count means the two answers do not fit together, so no span is made from
    // them.
    if (range.end < 0 || range.end > selection->count)
        return std::nullopt;
    // The start read with the selection serves when it reaches one unit past the end (or the whole text).
    const bool reaches = selection->lead
        && TextOffsets::length(*selection->lead, unit_) >= std::min(range.end + 1, selection->count);
    // In a box of 500 units, a selection ending at 40 needs a lead of 41, one ending at 500 a lead
    // of 500. Anything shorter costs one more read.
    const auto prefix = reaches ? selection->lead : prefixReachingUnits(range.end, selection->count);
    if (!prefix)
        return std::nullopt;
    return TextOffsets::fromUnits(*prefix, range, unit_);
}

std::optional<QString> AtspiTextTarget::selectedText()
{
    MessagingTimeout bound(MessagingTimeout::boxReadMs);
    const auto selection = unitSelection();
    return selection ? textOf(*selection) : std::nullopt;
}

std::optional<QString> AtspiTextTarget::selectedTextOutsidePassword()
{
    MessagingTimeout bound(MessagingTimeout::boxReadMs);
    const auto selection = unitSelection();
    // A role that could not be read is treated like a password box: the text is withheld unless
    // the role is known to be another.
    if (!selection || !selection->role || *selection->role == ATSPI_ROLE_PASSWORD_TEXT)
        return std::nullopt;
    return textOf(*selection);
}

std::optional<QString> AtspiTextTarget::textOf(const UnitSelection& selection)
{
    const TextOffsets::UnitRange& range = selection.range;
    // A caret gives an empty string, not nothing, so callers can tell it from a selection that
    // could not be read.
    if (range.start == range.end)
        return QString();
    // Reaching the end is enough here. If the conversion refuses the range, the element is asked
    // for it in its own unit below.
    if (selection.lead && TextOffsets::length(*selection.lead, unit_) >= range.end) {
        if (const auto span = TextOffsets::fromUnits(*selection.lead, range, unit_))
            return selection.lead->sliced(span->location, span->length);
    }
    return element_.text(range.start, range.end);
}

std::optional<QString> AtspiTextTarget::prefixFromLook(qint64 utf16End)
{
    const AtspiElement::TextState& state = look();
    if (!state.count)
        return std::nullopt;
    // The start read with the look serves when it is the whole text or reaches one unit past the end.
    if (const auto whole = AtspiElement::wholeTextOf(state, unit_))
        return whole->size() >= utf16End ? whole : std::nullopt;
    // Strictly longer, so the unit past the end is included: end 10 needs at least 11 units.
    if (state.lead && state.lead->size() > utf16End)
        return state.lead;
    return prefixReaching(utf16End, *state.count);
}

bool AtspiTextTarget::setSelectedText(const QString& text)
{
    MessagingTimeout bound(MessagingTimeout::boxReadMs);
    const auto selection = unitSelection();
    if (!selection)
        return false;
    // Announced before the replace and whatever its result, so even after a failed one the next
    // read asks for the text again.
    changed(AtspiBoxLooks::textParts);
    return element_.replace(selection->range, text);
}

bool AtspiTextTarget::setSelectedRange(TextSpan span)
{
    if (!usable() || span.location < 0 || span.length < 0)
        return false;
    MessagingTimeout bound(MessagingTimeout::boxReadMs);
    const auto prefix = prefixFromLook(span.location + span.length);
    if (!prefix)
        return false;
    // Refuses a span that cuts a surrogate pair. In a, an emoji and b, location 1 with length 2
    // becomes units 1 to 2 in a toolkit counting code points.
    const auto units = TextOffsets::toUnits(*prefix, span, unit_);
    if (!units)
        return false;
    const std::optional<qint64> selections = look().selections;
    if (!selections) {
        // Unknown: the element asks for it first.
        changed(AtspiBoxLooks::selectionParts);
        return element_.select(*units, selections);
    }
    // Only a write the box's program took counts as success; every other answer is false.
    return change(AtspiBoxLooks::selectionParts, AtspiElement::Change::selection(*units, selections)) == ValueWrite::taken;
}

std::optional<QString> AtspiTextTarget::string(TextSpan span)
{
    if (!usable() || span.location < 0 || span.length < 0)
        return std::nullopt;
    MessagingTimeout bound(MessagingTimeout::boxReadMs);
    const auto prefix = prefixFromLook(span.location + span.length);
    // The converted range itself is not used, only whether the conversion succeeds: in a, an emoji
    // and b, location 1 with length 1 ends inside the pair and gives nothing.
    if (!prefix || !TextOffsets::toUnits(*prefix, span, unit_))
        return std::nullopt;
    // Stays in bounds because prefixFromLook() returns no prefix shorter than the span's end.
    return prefix->sliced(span.location, span.length);
}

std::optional<QString> AtspiTextTarget::currentValue()
{
    if (!usable())
        return std::nullopt;
    if (auto whole = AtspiElement::wholeTextOf(look(), unit_))
        return whole;
    // Longer than the look reads: asked whole, once a turn.
    return value_.get(&connection_.turns(), [this] {
        MessagingTimeout bound(MessagingTimeout::boxReadMs);
        return element_.wholeText(unit_);
    });
}

std::optional<AtspiElement::Attributed> AtspiTextTarget::attributedText()
{
    if (!usable())
        return std::nullopt;
    // Attribute runs cost a toolkit more than anything else it is asked: they are part of the look only when
    // wanted (see wantRuns()); the text they run over is, in a box of the size that is fixed.
    return attributed_.get(&connection_.turns(), [this] {
        const AtspiElement::TextState& state = look();
        const std::optional<QString> whole = AtspiElement::wholeTextOf(state, unit_);
        MessagingTimeout bound(MessagingTimeout::boxReadMs);
        // The text and first run the look already holds are handed over; either may be absent.
        return element_.attributedText(unit_, whole, state.firstRun);
    });
}

} // namespace mendra
