/*
 * Drops events while no detector is installed, and tolerates an empty callback.
 */
#include "triggers/TapDispatcher.h"

namespace mendra {

void TapDispatcher::receive(const TapEvent& event)
{
    if (!detector_)
        return;
    if (detector_->handle(event) == TapOutput::fire && onFire_)
        onFire_();
}

} // namespace mendra
