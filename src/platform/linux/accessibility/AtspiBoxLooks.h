#pragma once
#include "accessibility/AtspiElement.h"
#include "session/EventTurns.h"

#include <QHash>
#include <QSet>

#include <functional>

namespace mendra {

// This turn's look at each text box asked about: its selection, caret, count, the start of its text (all of it
// in a box of the size that is fixed), its role, states and attributes, asked together (see
// AtspiElement::textState). Every object over a box shares it, so that the focus tracker's check of the focused
// box and the reads of the box in one turn of the event loop (see EventTurns) cost one call to its application.
// A change this program makes ends the turn; when it is a change of a box's text or selection (see changed())
// and no event arrives before the box is looked at again, only what that change can have touched is asked
// again. GUI thread only.
class AtspiBoxLooks {
public:
    explicit AtspiBoxLooks(EventTurns& turns) : turns_(turns) {}
    AtspiBoxLooks(const AtspiBoxLooks&) = delete;
    AtspiBoxLooks& operator=(const AtspiBoxLooks&) = delete;

    // How much of the text a look reads, in the box's unit.
    static constexpr qint64 leadUnits = 4096;
    // What a write of the text may change, and what a move of the caret or the selection may.
    static constexpr int textParts = AtspiElement::lookSelection | AtspiElement::lookText;
    static constexpr int selectionParts = AtspiElement::lookSelection;

    // The look at `element`, whose text counts in `unit`; asked now when this turn has none. `meanwhile` runs
    // while its application answers, or at once when nothing is asked.
    const AtspiElement::TextState& look(const AtspiElement& element, OffsetUnit unit,
                                        const std::function<void()>& meanwhile = {});
    // The role, states and attributes of `element`: from its look when it has text, else asked alone.
    AtspiElement::Look roleAndStates(const AtspiElement& element, const std::function<void()>& meanwhile = {});
    // This program is about to change `parts` (LookPart: textParts, selectionParts) of `element`'s text: the
    // turn ends. Its role, states, attributes and whatever else `parts` leaves out stand until an event arrives.
    void changed(const AtspiElement& element, int parts);
    // `element`'s attribute runs will be read in this turn: its look, when this turn has none yet, asks for the
    // first run and the defaults with the rest (lookRuns), so that the write that checks the box's formatting
    // finds them in the look the checks before it made.
    void wantRuns(const AtspiElement& element);
    // This program makes `change` (see AtspiElement::Change), which may change `parts` of `element`'s text: the
    // turn ends as with changed(), and when this turn's look at the element stands, what the change may have
    // touched is asked in the same batch as the change, after it (see AtspiElement::changeThenLook). How the
    // application answered the change.
    ValueWrite change(const AtspiElement& element, OffsetUnit unit, int parts, const AtspiElement::Change& change);

private:
    struct Kept {
        AtspiElement::TextState state;
        quint64 turn = 0; // the turn it stands for
        int stale = 0;    // the parts this program changed since (LookPart)
    };

    // Ends the turn for a change of `element` this program makes: its look, when it was of the turn that ends
    // here, is carried into the next one (its changed parts are the caller's to mark or ask again).
    Kept* endTurn(const AtspiElement& element);
    // `element`'s text state, `parts` asked.
    // `change`, when given, is made first in the same batch; `took` tells whether it was taken.
    AtspiElement::TextState ask(const AtspiElement& element, AtspiElement::Lead lead, int parts,
                                const std::function<void()>& meanwhile, const AtspiElement::Change* change = nullptr,
                                ValueWrite* took = nullptr);

    EventTurns& turns_;
    quint64 turn_ = 0;
    QHash<ElementId, Kept> looks_;
    std::optional<std::pair<ElementId, quint64>> runsWanted_; // the element and the turn of wantRuns()
};

} // namespace mendra
