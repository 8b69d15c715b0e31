/*
 * Renders a write's outcome as text, giving the span only when it was confirmed.
 */
#include "fix/ReplaceOutcome.h"

namespace mendra {

QString ReplaceOutcome::toString() const
{
    if (kind_ == Kind::unconfirmed)
        return QStringLiteral("unconfirmed");
    return QStringLiteral("confirmed(location: %1, length: %2)").arg(range_.location).arg(range_.length);
}

} // namespace mendra
