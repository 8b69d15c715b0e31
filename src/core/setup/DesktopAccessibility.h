#pragma once
#include <QString>

#include <optional>

// Where a desktop lets people switch accessibility on by themselves. Xfce and MATE have a switch for it in their
// settings; GNOME and KDE have none (theirs start a screen reader or a magnifier, which other programs' text does
// not need). The setup's own "Turn on accessibility" switches it on for the session on every desktop.
namespace mendra::DesktopAccessibility {

struct Place {
    QString path;   // where the switch is, as the desktop's menus lead there
    QString toggle; // the switch's own words
    bool operator==(const Place&) const = default;
};

// `currentDesktop`: the session's XDG_CURRENT_DESKTOP, desktop names joined by colons, most specific first.
// Nothing for a desktop without a switch of its own, or one not known.
std::optional<Place> place(const QString& currentDesktop);

} // namespace mendra::DesktopAccessibility
