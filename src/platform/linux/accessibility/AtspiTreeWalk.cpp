/*
 * Judges descent from states already read, without another call to the program.
 */
#include "accessibility/AtspiTreeWalk.h"

#include <atspi/atspi.h>

namespace mendra {

bool AtspiWalkLimits::mayGoBelow(const AtspiStates& states)
{
    return !states.has(ATSPI_STATE_MANAGES_DESCENDANTS);
}

} // namespace mendra
