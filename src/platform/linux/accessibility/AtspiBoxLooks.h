#pragma once
#include "accessibility/AtspiElement.h"
#include "session/EventTurns.h"

#include <QHash>

namespace mendra {

// This turn's look at each text box asked about: its selection, caret, count, the start of its text (all of it
// in a box of the size that is fixed), its role, states and attributes, asked together (see
// AtspiElement::textState). Every object over a box shares it, so that the focus tracker's check of the focused
// box and the reads of the box in one turn of the event loop (see EventTurns) cost one call to its application.
// A change this program makes ends the turn. GUI thread only.
class AtspiBoxLooks {
public:
    explicit AtspiBoxLooks(const EventTurns& turns) : turns_(turns) {}
    AtspiBoxLooks(const AtspiBoxLooks&) = delete;
    AtspiBoxLooks& operator=(const AtspiBoxLooks&) = delete;

    // How much of the text a look reads, in the box's unit.
    static constexpr qint64 leadUnits = 4096;

    // The look at `element`, whose text counts in `unit`; asked now when this turn has none.
    const AtspiElement::TextState& look(const AtspiElement& element, OffsetUnit unit);
    // The role, states and attributes of `element`: from its look when it has text, else asked alone.
    AtspiElement::Look roleAndStates(const AtspiElement& element);

private:
    const EventTurns& turns_;
    quint64 turn_ = 0;
    QHash<ElementId, AtspiElement::TextState> looks_;
};

} // namespace mendra
