#include "keyboard/X11EventClock.h"

#include <algorithm>

namespace mendra {

double X11EventClock::localSeconds(Local time)
{
    return std::chrono::duration<double>(time.time_since_epoch()).count();
}

double X11EventClock::seconds(quint32 serverMs, Local arrived)
{
    // Steps are taken as signed 32-bit differences, so a wrap and a slightly older event both come out right.
    lastMs_ = lastRaw_ ? lastMs_ + static_cast<qint32>(serverMs - *lastRaw_) : serverMs;
    lastRaw_ = serverMs;
    const double at = lastMs_ / 1000.0;
    const double offset = localSeconds(arrived) - at;
    offset_ = offset_ ? std::min(*offset_, offset) : offset;
    return at;
}

double X11EventClock::now(Local localNow) const
{
    return localSeconds(localNow) - offset_.value_or(0);
}

} // namespace mendra
