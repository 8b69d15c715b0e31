/*
 * Words the plan for the log, by whether it holds a volume.
 */
#include "install/EjectPlan.h"

namespace mendra {

QString EjectPlan::description() const
{
    return volume ? QStringLiteral("eject(%1)").arg(*volume) : QStringLiteral("none");
}

} // namespace mendra
