#include "setup/SettingsRowIllustration.h"

#include "shell/Motion.h"

#include <gtest/gtest.h>

#include <limits>

using namespace mendra;

// The picture names the desktop's own switch only where the desktop has one; elsewhere the setup's button.
TEST(SettingsRowIllustration, ThePictureShowsTheSwitchThatWorksOnThisDesktop)
{
    using SettingsRowIllustration::Texts;
    EXPECT_EQ(SettingsRowIllustration::texts(DesktopAccessibility::place(QStringLiteral("XFCE"))),
              (Texts{"Settings \u203A Accessibility", "Enable assistive technologies",
                     "In Settings \u203A Accessibility, turn on Enable assistive technologies"}));
    for (const char* desktop : {"GNOME", "KDE", ""})
        EXPECT_EQ(SettingsRowIllustration::texts(DesktopAccessibility::place(QString::fromLatin1(desktop))),
                  (Texts{"Corvane \u203A Turn on accessibility", "Accessibility for your desktop",
                         "Turn on accessibility switches accessibility on for your whole desktop"}))
            << desktop;
}

TEST(SettingsRowIllustration, TheSwitchMovesOnlyWhileAccessIsMissingAndMotionAllowed)
{
    EXPECT_TRUE(SettingsRowIllustration::switchMoves(false, true, false));
    EXPECT_FALSE(SettingsRowIllustration::switchMoves(true, true, false));
    EXPECT_FALSE(SettingsRowIllustration::switchMoves(false, false, false));
    EXPECT_FALSE(SettingsRowIllustration::switchMoves(false, true, true));
}

TEST(SettingsRowIllustration, OneRoundHoldsOnFlicksOffAndSpringsBack)
{
    using SettingsRowIllustration::switchPosition;
    const double spring = Motion::springSettleTime({0.3, 0.85, 0});
    const double round = SettingsRowIllustration::roundSeconds();
    EXPECT_DOUBLE_EQ(round, 1.8 + 0.12 + 0.5 + spring);

    EXPECT_EQ(switchPosition(0), 1);
    EXPECT_EQ(switchPosition(1.79), 1);
    EXPECT_NEAR(switchPosition(1.86), 1 - Motion::easeOut(0.5), 1e-9);
    EXPECT_LT(switchPosition(1.86), 0.5) << "an ease-out is past half-way at half its time";
    EXPECT_EQ(switchPosition(1.92), 0);
    EXPECT_EQ(switchPosition(2.41), 0);
    EXPECT_NEAR(switchPosition(2.42 + 0.1), Motion::springValue({0.3, 0.85, 0}, 0.1), 1e-9);

    // The spring passes on a little before it settles.
    double peak = 0;
    for (double t = 2.42; t < round; t += 0.005)
        peak = std::max(peak, switchPosition(t));
    EXPECT_GT(peak, 1);
    EXPECT_LT(peak, 1.05);

    // Round after round the same, from on.
    EXPECT_EQ(switchPosition(round), 1);
    EXPECT_NEAR(switchPosition(round + 1.86), switchPosition(1.86), 1e-9);
    EXPECT_EQ(switchPosition(std::numeric_limits<double>::quiet_NaN()), 1);
    EXPECT_EQ(switchPosition(-1), 1);
}
