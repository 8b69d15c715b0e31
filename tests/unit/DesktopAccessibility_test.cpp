/*
 * Checks which accessibility switch, if any, is named to the user for a given desktop string. Each
 * result pairs the settings page with the label of the switch, or is empty when there is none to
 * point to.
 */
#include "setup/DesktopAccessibility.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace mendra;

// XDG_CURRENT_DESKTOP as sessions set it: the first name known decides; GNOME and KDE have no switch of their own.
TEST(DesktopAccessibility, OnlyXfceAndMateHaveASwitchOfTheirOwn)
{
    const DesktopAccessibility::Place xfce{QStringLiteral("Settings \u203A Accessibility"),
                                           QStringLiteral("Enable assistive technologies")};
    const DesktopAccessibility::Place mate{QStringLiteral("Control Center \u203A Assistive Technologies"),
                                           QStringLiteral("Enable assistive technologies")};
    // Letter case does not matter. X-Generic is unknown and skipped, so XFCE after it counts, but
    // GNOME:XFCE stops at GNOME and gives nothing.
    const struct {
        const char* desktop;
        std::optional<DesktopAccessibility::Place> place;
    } cases[] = {
        {"XFCE", xfce},          {"xfce", xfce},        {"X-Generic:XFCE", xfce}, {"MATE", mate},
        {"GNOME", std::nullopt}, {"ubuntu:GNOME", std::nullopt}, {"KDE", std::nullopt},
        {"GNOME:XFCE", std::nullopt}, {"X-Cinnamon", std::nullopt}, {"", std::nullopt}, {":", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DesktopAccessibility::place(QString::fromLatin1(c.desktop)), c.place) << c.desktop;
}
