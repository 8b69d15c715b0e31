// The setup window of the running program on a private X session (it has no system tray): it comes to the front
// over another program, and again on a second launch; on the shortcut step a tap of right Alt, seen by the key
// probe, is confirmed and leads to the try-it step; the key probe hears keys pressed while another window has
// the focus, and says when the desktop holds a key.
#include "install/SystemInstallPlaces.h"
#include "setup/SetupFlow.h"
#include "support/JsonFilePreferenceStore.h"

#include "fakes/RecordingLogSink.h"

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

class SetupOnDesktop : public rig::RunningProgramTest {
protected:
    // The installed copy, started and on its shortcut step in front.
    void startOnTheShortcutStep(RunningProgram& program)
    {
        {
            // The steps an earlier test went through are forgotten: setup shows its shortcut step again.
            fakes::RecordingLogSink sink;
            JsonFilePreferenceStore(JsonFilePreferenceStore::defaultPath(), Logger(sink, LogCategory::app))
                .remove(SetupFlow::stepKey);
        }
        ASSERT_TRUE(program.start()) << qPrintable(program.log());
        ASSERT_TRUE(program.log().contains(QStringLiteral("installed=true trusted=true"))) << qPrintable(program.log());
        ASSERT_TRUE(program.waitForLog(QStringLiteral("setup: step shortcut"))) << qPrintable(program.log());
        ASSERT_TRUE(rig::waitUntil(setupIsActive, 5000)) << qPrintable(activeWindow());
    }

    // A copy in the system's applications folder counts as installed: a folder of the test's own, where the
    // program counts nothing as temporary, wherever the checkout lies.
    std::optional<rig::ProgramPlaces::Installed> installedCopy()
    {
        QString whyNot;
        auto installed = rig::ProgramPlaces::installedCopy(SystemInstallPlaces::current(), &whyNot);
        EXPECT_TRUE(installed) << qPrintable(whyNot);
        return installed;
    }
};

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
    const auto installed = installedCopy();
    ASSERT_TRUE(installed);
    RunningProgram program(installed->program);
    startOnTheShortcutStep(program);
    if (HasFatalFailure())
        return;

    e2e::XTestDriver keys;
    ASSERT_TRUE(keys.isOpen());
    // Right Alt is a modifier: only the raw events carry its side. A tap of it, alone.
    keys.tap(e2e::Keys::rightAlt);
    EXPECT_TRUE(program.waitForLog(QStringLiteral("setup: key confirmed"), 1)) << qPrintable(program.log());
    EXPECT_TRUE(program.waitForLog(QStringLiteral("setup: step tryIt"), 1)) << qPrintable(program.log());
}

// Pause held by another program, as a desktop's shortcut daemon holds a key (the rig's window manager holds Print
// for its screenshot tool, which a press would start), and the keys pressed while another window has the focus:
// the probe hears them as the tap monitor does, says that the desktop holds Pause, and takes F9, pressed twice, as
// the trigger.
TEST_F(SetupOnDesktop, TheKeyProbeHearsKeysPressedElsewhereAndSaysWhenTheDesktopHoldsOne)
{
    const auto installed = installedCopy();
    ASSERT_TRUE(installed);
    e2e::OtherClient shortcutDaemon;
    shortcutDaemon.grab(e2e::Keys::pause, 0);
    RunningProgram program(installed->program);
    startOnTheShortcutStep(program);
    if (HasFatalFailure())
        return;

    auto box = rig::App::start(QStringLiteral(MENDRA_BINARY_DIR "/tests/mendra_qt_text_fixture"),
                               {QStringLiteral("--text"), QStringLiteral("in front")});
    ASSERT_TRUE(box);
    ASSERT_TRUE(box->activate());
    ASSERT_TRUE(rig::waitUntil([] { return !setupIsActive(); }, 5000));

    e2e::XTestDriver keys;
    ASSERT_TRUE(keys.isOpen());
    keys.tap(e2e::Keys::pause);
    EXPECT_TRUE(program.waitForLog(QStringLiteral("setup: recorder says: Your desktop already uses that key. Pick "
                                                  "another key.")))
        << qPrintable(program.log());
    keys.tap(e2e::Keys::f9);
    keys.tap(e2e::Keys::f9);
    EXPECT_TRUE(program.waitForLog(QStringLiteral("setup: key confirmed"), 1)) << qPrintable(program.log());
    // F9, pressed, is the trigger now.
    EXPECT_TRUE(rig::waitUntil(
        [] {
            const QVariantMap preferences = RunningProgram::preferences();
            return preferences.value(QStringLiteral("MendraTriggerKeyCode")) == QVariant(101LL)
                && preferences.value(QStringLiteral("MendraTriggerMode")) == QVariant(QStringLiteral("press"));
        },
        5000));
}

} // namespace
