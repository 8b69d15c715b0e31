/*
 * Checks how open windows decide the Dock policy and which window a reopen should bring up. The
 * controller test hands DockController two callbacks, one listing the windows and one recording
 * each applied policy, then changes the windows between calls and compares the whole record at the
 * end. The reopen test is a plain truth table over ReopenWindow::choose.
 */
#include "shell/DockController.h"
#include "shell/ReopenWindow.h"

#include <gtest/gtest.h>

#include <vector>

using namespace mendra;

namespace {

// A window reduced to two flags that a test can flip between syncs. Either flag alone makes it
// count as up.
struct Window final : DockWindow {
    Window(AppWindowKind kind, bool visible, bool minimised) : kind(kind), visible(visible), minimised(minimised) {}
    AppWindowKind dockKind() const override { return kind; }
    bool isUpForDock() const override { return visible || minimised; }
    AppWindowKind kind;
    bool visible;
    bool minimised;
};

} // namespace

TEST(DockPolicy, AccessoryOnlyWithoutWindows)
{
    EXPECT_EQ(DockPolicy::choose({}), DockPolicy::accessory);
    EXPECT_EQ(DockPolicy::choose({AppWindowKind::settings}), DockPolicy::regular);
    EXPECT_EQ(DockPolicy::choose({AppWindowKind::setup, AppWindowKind::home}), DockPolicy::regular);
}

TEST(DockController, AppliesWhatTheWindowsCallForOnEverySync)
{
    Window setup(AppWindowKind::setup, false, false);
    Window home(AppWindowKind::home, false, false);
    std::vector<DockPolicy::Value> applied;
    // The list holds pointers to the two locals, so a flag changed below is seen at the next sync
    // without rebuilding the controller. The windows are declared first and so outlive it.
    DockController dock([&] { return QList<const DockWindow*>{&setup, &home}; },
                        [&](DockPolicy policy) { applied.push_back(policy); });

    dock.sync();
    EXPECT_TRUE(dock.visibleKinds().isEmpty());
    home.minimised = true; // a minimised window still counts
    dock.sync();
    EXPECT_EQ(dock.visibleKinds(), QSet<AppWindowKind>{AppWindowKind::home});
    home.minimised = false;
    setup.visible = true;
    dock.windowDidClose();
    dock.sync(); // applied again even when nothing changed: the apply action decides whether to act
    // Four entries for three syncs and one close, so windowDidClose applies a policy as well.
    EXPECT_EQ(applied, (std::vector<DockPolicy::Value>{DockPolicy::accessory, DockPolicy::regular,
                                                        DockPolicy::regular, DockPolicy::regular}));
}

TEST(ReopenWindow, SetupUntilGrantedThenByTheIcon)
{
    // A false in any of the first three flags gives setup, whatever hidden says; hidden only picks
    // between settings and home once all three are true.
    const struct {
        bool installed, onboarded, granted, hidden;
        ReopenWindow::Value expected;
    } cases[] = {
        {false, true, true, false, ReopenWindow::setup},  {false, true, true, true, ReopenWindow::setup},
        {true, false, true, false, ReopenWindow::setup},  {true, false, true, true, ReopenWindow::setup},
        {true, true, false, false, ReopenWindow::setup},  {true, true, false, true, ReopenWindow::setup},
        {true, true, true, true, ReopenWindow::settings}, {true, true, true, false, ReopenWindow::home},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.installed << c.onboarded << c.granted << c.hidden);
        EXPECT_EQ(ReopenWindow::choose(c.installed, c.onboarded, c.granted, c.hidden), c.expected);
    }
}
