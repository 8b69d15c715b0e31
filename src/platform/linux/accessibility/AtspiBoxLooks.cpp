/*
 * Keeps one read of each text box per turn of the event loop and shares it among the callers of
 * that turn. look() fills the store or asks again for stale parts. changed() and change() both
 * move to the next turn and carry the entry of the changed box along: the first marks parts stale,
 * the second reads them back in the batch that makes the change. Entries left with an older turn
 * number are dropped by the next look().
 */
#include "accessibility/AtspiBoxLooks.h"

#include "accessibility/AtspiConnection.h"

#include <tuple>

namespace mendra {

namespace {

// `fresh`, asked for `parts` only, over what `kept` read before.
AtspiElement::TextState merged(AtspiElement::TextState kept, AtspiElement::TextState fresh, int parts)
{
    if (parts & AtspiElement::lookSelection) {
        kept.selection = fresh.selection;
        kept.caret = fresh.caret;
        kept.selections = fresh.selections;
    }
    if (parts & AtspiElement::lookText) {
        kept.count = fresh.count;
        kept.lead = std::move(fresh.lead);
        kept.firstRun = std::move(fresh.firstRun); // the runs change with the text
    }
    // Role, states and attributes are not copied from the fresh read, so a partial ask cannot
    // blank them.
    return kept;
}

} // namespace

// The reference points into looks_, where a later look() may remove or move entries, so copy what
// has to last longer.
const AtspiElement::TextState& AtspiBoxLooks::look(const AtspiElement& element, OffsetUnit unit,
                                                   const std::function<void()>& meanwhile)
{
    const quint64 now = turns_.current();
    if (now != turn_) {
        // Only entries carried forward by endTurn() survive here. If a change to one box ends turn
        // 7, its entry says 8 and stays, while another box's entry still says 7 and goes.
        looks_.removeIf([now](const QHash<ElementId, Kept>::iterator it) { return it->turn != now; });
        turn_ = now;
    }
    const AtspiElement::Lead lead{unit, leadUnits};
    const auto known = looks_.find(element.id());
    if (known != looks_.end()) {
        if (known->stale) {
            MessagingTimeout bound(MessagingTimeout::boxReadMs);
            const AtspiElement::TextState fresh =
                ask(element, lead, known->stale, meanwhile);
            known->state = merged(std::move(known->state), fresh, known->stale);
            known->stale = 0;
        } else if (meanwhile) {
            meanwhile();
        }
        return known->state;
    }
    MessagingTimeout bound(MessagingTimeout::boxReadMs);
    // The runs are added only for the element and turn that wantRuns() recorded; a wish made in
    // turn 7 no longer matches in turn 8.
    const int parts = AtspiElement::lookRole | AtspiElement::lookStates | AtspiElement::lookAttributes
        | (runsWanted_ == std::pair(element.id(), now) ? AtspiElement::lookRuns : 0);
    return looks_.insert(element.id(), Kept{ask(element, lead, parts, meanwhile), now, 0})->state;
}

AtspiElement::TextState AtspiBoxLooks::ask(const AtspiElement& element, AtspiElement::Lead lead, int parts,
                                           const std::function<void()>& meanwhile,
                                           const AtspiElement::Change* change, ValueWrite* took)
{
    AtspiElement::TextState state;
    // With a change, `took` must not be null, and `meanwhile` is not run.
    if (change)
        std::tie(*took, state) = element.changeThenLook(*change, lead, parts);
    else
        state = element.textState(lead, parts, meanwhile);
    return state;
}

AtspiElement::Look AtspiBoxLooks::roleAndStates(const AtspiElement& element,
                                                 const std::function<void()>& meanwhile)
{
    // An element without text gets no entry, so each call asks its application again.
    if (!element.hasText()) {
        MessagingTimeout bound(MessagingTimeout::boxReadMs);
        return element.look(AtspiElement::lookRole | AtspiElement::lookStates, meanwhile);
    }
    const AtspiElement::TextState& read = look(element, element.unit(), meanwhile);
    return {read.role, read.states, read.attributes};
}

AtspiBoxLooks::Kept* AtspiBoxLooks::endTurn(const AtspiElement& element)
{
    // The number is read before the turn moves on: only a look made in the turn now ending may be
    // carried over, since an older one may predate events.
    const quint64 before = turns_.current();
    turns_.next();
    const auto known = looks_.find(element.id());
    if (known == looks_.end() || known->turn != before)
        return nullptr;
    known->turn = turns_.current();
    return &*known;
}

ValueWrite AtspiBoxLooks::change(const AtspiElement& element, OffsetUnit unit, int parts,
                           const AtspiElement::Change& change)
{
    // With no look to carry over there is nothing to bring up to date, so the change goes out
    // alone.
    Kept* const known = endTurn(element);
    if (!known)
        return element.change(change);
    // Parts left stale by an earlier changed() are asked along with the new ones, which is why the
    // mask can be cleared below.
    const int asked = known->stale | parts;
    ValueWrite took = ValueWrite::refused;
    const AtspiElement::TextState fresh = ask(element, AtspiElement::Lead{unit, leadUnits},
                                              asked, {}, &change, &took);
    known->state = merged(std::move(known->state), fresh, asked);
    known->stale = 0;
    return took;
}

void AtspiBoxLooks::wantRuns(const AtspiElement& element)
{
    runsWanted_ = std::pair(element.id(), turns_.current());
}

void AtspiBoxLooks::changed(const AtspiElement& element, int parts)
{
    // Marks add up until the next ask: a caret move followed by a text write leaves both parts
    // stale. Without an entry nothing needs marking, as the next look asks in full.
    if (Kept* const known = endTurn(element))
        known->stale |= parts;
}

} // namespace mendra
