/*
 * Turns an effect into one short line of text: the bare kind name, with the key code and mode
 * added for setTrigger.
 */
#include "setup/SetupEffect.h"

namespace mendra {

QString SetupEffect::description() const
{
    switch (kind_) {
    case Kind::setTrigger:
        // spec_ holds a value here, because only the setTrigger factory builds this kind and it
        // passes one.
        return QStringLiteral("setTrigger(%1, %2)").arg(spec_->code).arg(rawValue(spec_->mode));
    case Kind::moveToApplications:
        return QStringLiteral("moveToApplications");
    case Kind::openAccessibilitySettings:
        return QStringLiteral("openAccessibilitySettings");
    case Kind::bringToFront:
        return QStringLiteral("bringToFront");
    case Kind::restart:
        return QStringLiteral("restart");
    case Kind::markOnboarded:
        return QStringLiteral("markOnboarded");
    case Kind::openHome:
        return QStringLiteral("openHome");
    }
    return {};
}

} // namespace mendra
