/*
 * Looks the session's desktop names up among four known ones and builds the menu path and switch
 * wording for the two that have a switch.
 */
#include "setup/DesktopAccessibility.h"

#include <QStringList>

namespace mendra::DesktopAccessibility {

std::optional<Place> place(const QString& currentDesktop)
{
    const QString sign = QStringLiteral(" \u203A ");
    const QString toggle = QStringLiteral("Enable assistive technologies");
    // The first name the program knows wins: "ubuntu:GNOME" is GNOME, "XFCE" is Xfce.
    for (const QString& name : currentDesktop.split(u':', Qt::SkipEmptyParts)) {
        // Names match whatever their case or padding, as "Xfce" becomes "XFCE".
        const QString desktop = name.trimmed().toUpper();
        if (desktop == u"XFCE")
            return Place{QStringLiteral("Settings") + sign + QStringLiteral("Accessibility"), toggle};
        if (desktop == u"MATE")
            return Place{QStringLiteral("Control Center") + sign + QStringLiteral("Assistive Technologies"), toggle};
        // A known desktop without a switch ends the search: "GNOME:MATE" gives nothing, not MATE's
        // path.
        if (desktop == u"GNOME" || desktop == u"KDE")
            return std::nullopt;
    }
    return std::nullopt;
}

} // namespace mendra::DesktopAccessibility
