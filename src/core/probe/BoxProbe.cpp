/*
 * Holds the probe's on/off rule and the attribute and role lists that decide what it asks about
 * and copies from. The lists are built on first use and then shared by reference.
 */
#include "probe/BoxProbe.h"

#include "capture/CaretPolicy.h"

namespace mendra::BoxProbe {

const QStringList& attributesAsked()
{
    static const QStringList names = {
        QStringLiteral("AXSelectedTextRange"),        QStringLiteral("AXSelectedTextMarkerRange"),
        QStringLiteral("AXStartTextMarker"),          QStringLiteral("AXAttributedStringForRange"),
        QStringLiteral("AXDOMClassList"),             QStringLiteral("AXDOMIdentifier"),
    };
    return names;
}

const QSet<QString>& copyRoles()
{
    static const QSet<QString> roles = CaretPolicy::textRoles() + QSet<QString>{QStringLiteral("AXWebArea")};
    return roles;
}

bool isEnabled(const PreferenceStore& defaults)
{
    return defaults.boolValue(enabledKey);
}

bool press(const PreferenceStore& defaults, const std::function<void()>& unregister,
           const std::function<void()>& run)
{
    // Read at the moment of the press, so a switch turned off since registration takes effect now:
    // that press only unregisters and starts no run.
    if (isEnabled(defaults)) {
        run();
        return true;
    }
    unregister();
    return false;
}

} // namespace mendra::BoxProbe
