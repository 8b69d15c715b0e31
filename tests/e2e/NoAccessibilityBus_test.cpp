// xsession-rig: --no-a11y
// A desktop without an accessibility bus, and one that says it is Wayland: the adapters report that they are
// not trusted and answer nothing, at once.
#include "accessibility/SystemPermissionAPI.h"

#include "e2e/LinuxDesktop.h"
#include "e2e/LinuxReading.h"
#include "support/QtPrinters.h"
#include "support/RigApps.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace mendra;

TEST(NoAccessibilityBus, NotTrustedAndEveryReadGivesNothingWithoutWaiting)
{
    ASSERT_TRUE(rig::inSession() && !rig::accessibilityUp()) << "run through scripts/xsession-rig --no-a11y";
    auto app = rig::App::start(QStringLiteral("/usr/bin/python3"), {rig::fixture(QStringLiteral("gtk_text_fixture.py"))});
    ASSERT_TRUE(app);
    ASSERT_TRUE(app->activate());

    QElapsedTimer clock;
    clock.start();
    e2e::LinuxDesktop desktop;
    EXPECT_EQ(desktop.trust.check(), AccessProblem::noAccessibilityBus);
    EXPECT_FALSE(desktop.trust.isTrusted());
    // Switching accessibility on needs the bus's service, which is not there.
    SystemPermissionAPI(desktop.bus).prompt();
    EXPECT_EQ(desktop.trust.check(), AccessProblem::noAccessibilityBus);

    // The X11 side still knows the application in front; nothing about its boxes can be read.
    const auto front = desktop.environment.frontmostApp();
    ASSERT_TRUE(front);
    EXPECT_EQ(front->pid, app->pid());
    EXPECT_FALSE(desktop.environment.focusedElementKey());
    EXPECT_FALSE(desktop.environment.isSecureInputEnabled());
    EXPECT_FALSE(desktop.locator.selectionRect());
    EXPECT_FALSE(desktop.focusedField());
    AtspiCaretField nothing(desktop.connection, desktop.focus, desktop.front, AtspiElement(), qint32(app->pid()));
    EXPECT_EQ(nothing.role(), AttributeRead::failed());
    EXPECT_FALSE(nothing.currentValue());
    EXPECT_EQ(nothing.setValue(QStringLiteral("x")), ValueWrite::refused);
    EXPECT_EQ(nothing.focus(), FocusCheck::failed);
    // No read waited on a bus that is not there (libatspi's own wait for its address is 25 s).
    EXPECT_LT(clock.elapsed(), 5000);
}

TEST(NoAccessibilityBus, WaylandSessionIsReportedAsSuch)
{
    qputenv("WAYLAND_DISPLAY", "wayland-0");
    e2e::LinuxDesktop desktop;
    const AccessProblem problem = desktop.trust.check();
    qunsetenv("WAYLAND_DISPLAY");
    EXPECT_EQ(problem, AccessProblem::waylandSession);
    EXPECT_TRUE(describe(problem).startsWith(QStringLiteral("Wayland session")));
}

TEST(NoAccessibilityBus, SelectionReadsFailWithTheMissingPermission)
{
    ASSERT_TRUE(rig::inSession() && !rig::accessibilityUp()) << "run through scripts/xsession-rig --no-a11y";
    auto app = rig::App::start(QStringLiteral("/usr/bin/python3"),
                               {rig::fixture(QStringLiteral("gtk_text_fixture.py")), QStringLiteral("--text"),
                                QStringLiteral("Some text")});
    ASSERT_TRUE(app);
    ASSERT_TRUE(app->activate());
    ASSERT_TRUE(rig::pressKeys({QStringLiteral("ctrl+a")}));

    e2e::LinuxReading reading;
    for (const SelectedTextStrategy strategy : {SelectedTextStrategy::accessibility, SelectedTextStrategy::menuCopy}) {
        const SelectedTextRead read = reading.read(strategy);
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error(), SelectedTextError::accessibilityPermissionMissing());
    }
    // The key stroke needs no bus: it copies into the application in front.
    const SelectedTextRead copied = reading.read(SelectedTextStrategy::copyKey);
    ASSERT_TRUE(copied) << qPrintable(copied.error().description());
    EXPECT_EQ(copied.value(), QStringLiteral("Some text"));
    // The live reader finds no focus to read and ends with the permission, told apart from other failures.
    const SelectionRead live = reading.readLive();
    ASSERT_FALSE(live);
    EXPECT_EQ(live.error().kind(), SelectionReadFailure::Kind::accessibilityPermissionMissing);
}
