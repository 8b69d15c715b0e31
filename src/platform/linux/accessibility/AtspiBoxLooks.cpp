#include "accessibility/AtspiBoxLooks.h"

#include "accessibility/AtspiConnection.h"

namespace mendra {

const AtspiElement::TextState& AtspiBoxLooks::look(const AtspiElement& element, OffsetUnit unit)
{
    if (const quint64 now = turns_.current(); now != turn_) {
        looks_.clear();
        turn_ = now;
    }
    const ElementId id = element.id();
    if (const auto known = looks_.constFind(id); known != looks_.cend())
        return *known;
    MessagingTimeout bound(MessagingTimeout::boxReadMs);
    return *looks_.insert(id, element.textState(AtspiElement::Lead{unit, leadUnits},
                                                AtspiElement::lookRole | AtspiElement::lookStates
                                                    | AtspiElement::lookAttributes));
}

AtspiElement::Look AtspiBoxLooks::roleAndStates(const AtspiElement& element)
{
    if (!element.hasText()) {
        MessagingTimeout bound(MessagingTimeout::boxReadMs);
        return element.look(AtspiElement::lookRole | AtspiElement::lookStates);
    }
    const AtspiElement::TextState& read = look(element, element.unit());
    return {read.role, read.states, read.attributes};
}

} // namespace mendra
