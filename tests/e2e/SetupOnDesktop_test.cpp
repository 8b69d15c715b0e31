// The setup window of the running program on a private X session (it has no system tray): it comes to the front
// over another program, and again on a second launch; on the shortcut step a tap of right Alt, seen by the key
// probe, is confirmed and leads to the try-it step.
#include "install/SystemInstallPlaces.h"

#include "support/ProgramPlaces.h"
#include "support/RigApps.h"
#include "support/RunningProgram.h"

#include <QProcess>

#include <gtest/gtest.h>

// Last: Xlib's macros would spoil the headers above.
#include "X11TestRig.h"

using namespace mendra;
using rig::RunningProgram;

namespace {

// The name and geometry of the window the window manager holds active, as xdotool prints them.
QString activeWindow()
{
    return rig::xdotool({QStringLiteral("getactivewindow"), QStringLiteral("getwindowname"),
                         QStringLiteral("getwindowgeometry")})
        .value_or(QString());
}

bool setupIsActive()
{
    return activeWindow().startsWith(QStringLiteral("Corvane\n"));
}

class SetupOnDesktop : public rig::RunningProgramTest {};

TEST_F(SetupOnDesktop, ComesToTheFrontOverAnotherProgramAndAgainOnASecondLaunch)
{
    RunningProgram program;
    auto box = rig::App::start(QStringLiteral(MENDRA_BINARY_DIR "/tests/mendra_qt_text_fixture"),
                               {QStringLiteral("--text"), QStringLiteral("in front")});
    ASSERT_TRUE(box);
    ASSERT_TRUE(box->activate());
    ASSERT_TRUE(program.start()) << qPrintable(program.log());
    ASSERT_TRUE(program.waitForLog(QStringLiteral("window: setup shown"))) << qPrintable(program.log());
    ASSERT_TRUE(rig::waitUntil(setupIsActive, 5000)) << qPrintable(activeWindow());
    // Exactly its view's size: the window manager was told it cannot be resized.
    EXPECT_TRUE(activeWindow().contains(QStringLiteral("Geometry: 820x540"))) << qPrintable(activeWindow());
    EXPECT_TRUE(program.log().contains(QStringLiteral("menu bar icon hidden true"))) << qPrintable(program.log());

    ASSERT_TRUE(box->activate());
    ASSERT_FALSE(setupIsActive());
    QProcess second;
    second.start(RunningProgram::path(), {});
    ASSERT_TRUE(second.waitForFinished(15000));
    EXPECT_EQ(second.exitCode(), 0);
    ASSERT_TRUE(program.waitForLog(QStringLiteral("window: setup shown"), 2)) << qPrintable(program.log());
    EXPECT_TRUE(rig::waitUntil(setupIsActive, 5000)) << qPrintable(activeWindow());
    // Brought forward, never built twice.
    EXPECT_EQ(program.log().count(QStringLiteral("setup: step ")), 1) << qPrintable(program.log());
}

TEST_F(SetupOnDesktop, OnTheShortcutStepATapOfRightAltIsConfirmed)
{
    // A copy in the system's applications folder counts as installed: a folder of the test's own, where the
    // program counts nothing as temporary, wherever the checkout lies.
    QString whyNot;
    const auto installed = rig::ProgramPlaces::installedCopy(SystemInstallPlaces::current(), &whyNot);
    ASSERT_TRUE(installed) << qPrintable(whyNot);
    RunningProgram program(installed->program);
    ASSERT_TRUE(program.start()) << qPrintable(program.log());
    ASSERT_TRUE(program.log().contains(QStringLiteral("installed=true trusted=true"))) << qPrintable(program.log());
    ASSERT_TRUE(program.waitForLog(QStringLiteral("setup: step shortcut"))) << qPrintable(program.log());
    ASSERT_TRUE(rig::waitUntil(setupIsActive, 5000)) << qPrintable(activeWindow());

    e2e::XTestDriver keys;
    ASSERT_TRUE(keys.isOpen());
    // Right Alt is a modifier: only the raw events carry its side. A tap of it, alone.
    keys.tap(e2e::Keys::rightAlt);
    EXPECT_TRUE(program.waitForLog(QStringLiteral("setup: key confirmed"), 1)) << qPrintable(program.log());
    EXPECT_TRUE(program.waitForLog(QStringLiteral("setup: step tryIt"), 1)) << qPrintable(program.log());
}

} // namespace
