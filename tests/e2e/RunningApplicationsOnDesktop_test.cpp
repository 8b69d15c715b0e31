// The running-applications adapter against real programs in the rig: the class their windows carry and the
// folder of their executable, for the program in front and for one behind it.
#include "session/LinuxRunningApplications.h"

#include "e2e/LinuxDesktop.h"
#include "support/QtPrinters.h"
#include "support/RigApps.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace mendra;

TEST(RunningApplicationsOnDesktop, ClassAndExecutableFolderOfProgramsInFrontAndBehind)
{
    ASSERT_TRUE(rig::inSession()) << "run through scripts/xsession-rig (ctest does)";
    e2e::LinuxDesktop desktop;
    LinuxRunningApplications apps(desktop.display.get(), desktop.front);

    const QString qtFixture = QStringLiteral(MENDRA_BINARY_DIR "/tests/mendra_qt_text_fixture");
    auto qt = rig::App::start(qtFixture, {QStringLiteral("--wm-class"), QStringLiteral("Slack")});
    auto gtk = rig::App::start(QStringLiteral("/usr/bin/python3"),
                               {rig::fixture(QStringLiteral("gtk_text_fixture.py")), QStringLiteral("--wm-class"),
                                QStringLiteral("jetbrains-idea")});
    ASSERT_TRUE(qt && gtk);
    ASSERT_TRUE(gtk->activate());
    ASSERT_TRUE(rig::waitUntil(
        [&] { return apps.frontmost() == AppIdentity{qint32(gtk->pid()), QStringLiteral("jetbrains-idea")}; }));

    // The Python program runs from the interpreter's folder; the class is the one its window was given.
    const auto front = apps.application(qint32(gtk->pid()));
    ASSERT_TRUE(front);
    EXPECT_EQ(front->bundleID, QStringLiteral("jetbrains-idea"));
    EXPECT_EQ(front->executableFolder,
              QFileInfo(QFileInfo(QStringLiteral("/usr/bin/python3")).canonicalFilePath()).absolutePath());

    // The Qt window is behind, posing as a chat application: found through the window manager's list of clients.
    const auto behind = apps.application(qint32(qt->pid()));
    ASSERT_TRUE(behind);
    EXPECT_EQ(behind->bundleID, QStringLiteral("Slack"));
    EXPECT_EQ(behind->executableFolder, QFileInfo(QFileInfo(qtFixture).canonicalFilePath()).absolutePath());

    // A process that has ended is no running application.
    const qint32 ended = qint32(qt->pid());
    qt.reset();
    EXPECT_EQ(apps.application(ended), std::nullopt);
}

// A program that names its window's class only once the window shows (some do, against the rules, and the
// class decides how a fix reaches the program) is seen under the class it names, not the one it showed with.
TEST(RunningApplicationsOnDesktop, AClassNamedAfterTheWindowShowsIsTheOneSeen)
{
    ASSERT_TRUE(rig::inSession()) << "run through scripts/xsession-rig (ctest does)";
    e2e::LinuxDesktop desktop;
    LinuxRunningApplications apps(desktop.display.get(), desktop.front);
    auto gtk = rig::App::start(QStringLiteral("/usr/bin/python3"), {rig::fixture(QStringLiteral("gtk_text_fixture.py"))});
    ASSERT_TRUE(gtk && gtk->activate());
    std::optional<QString> first;
    ASSERT_TRUE(rig::waitUntil([&] {
        const auto front = apps.frontmost();
        first = front && front->pid == gtk->pid() ? front->bundleID : std::nullopt;
        return first.has_value();
    }));
    ASSERT_NE(first, QStringLiteral("Renamed"));

    ASSERT_TRUE(rig::xdotool({QStringLiteral("set_window"), QStringLiteral("--class"), QStringLiteral("Renamed"),
                              gtk->window()}));
    EXPECT_TRUE(rig::waitUntil(
        [&] { return apps.frontmost() == AppIdentity{qint32(gtk->pid()), QStringLiteral("Renamed")}; }, 5000))
        << "still " << qPrintable(apps.frontmost() ? apps.frontmost()->bundleID.value_or(QString()) : QString());
}
