// xsession-rig: --no-wm
// Without a window manager there is no _NET_ACTIVE_WINDOW: the application in front is the one whose window
// holds the X input focus.
#include "e2e/LinuxDesktop.h"
#include "support/QtPrinters.h"
#include "support/RigApps.h"

#include <gtest/gtest.h>

using namespace mendra;

TEST(NoWindowManager, FrontApplicationAndItsBoxFollowTheInputFocus)
{
    ASSERT_TRUE(rig::accessibilityUp()) << "run through scripts/xsession-rig --no-wm";
    auto gtk = rig::App::start(QStringLiteral("/usr/bin/python3"), {rig::fixture(QStringLiteral("gtk_text_fixture.py"))});
    auto qt = rig::App::start(QStringLiteral(MENDRA_BINARY_DIR "/tests/mendra_qt_text_fixture"), {});
    ASSERT_TRUE(gtk && qt);
    e2e::LinuxDesktop desktop;
    // A root window that carried this property would let the loop below pass without the input
    // focus ever deciding anything.
    ASSERT_FALSE(desktop.display->cardinal(desktop.display->root(), "_NET_ACTIVE_WINDOW"));

    // One desktop serves both passes, so the second fails if it still answers with the GTK
    // program.
    for (rig::App* app : {gtk.get(), qt.get()}) {
        SCOPED_TRACE(app->pid());
        // xdotool's windowactivate needs a window manager, windowfocus does not; --sync waits for
        // the focus to move, so the front application is asked for just once.
        ASSERT_TRUE(rig::xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), app->window()}));
        const auto front = desktop.environment.frontmostApp();
        ASSERT_TRUE(front);
        EXPECT_EQ(front->pid, app->pid());
        EXPECT_TRUE(front->bundleID && !front->bundleID->isEmpty());
        std::shared_ptr<AtspiCaretField> field;
        // The focused field may lag behind the X focus, so it is polled; the pid check turns away
        // one left from the other program.
        EXPECT_TRUE(rig::waitUntil([&] {
            field = desktop.focusedField();
            return field && field->pid() == app->pid();
        }));
    }
}
