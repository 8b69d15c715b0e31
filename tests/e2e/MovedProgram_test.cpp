// The program itself, moved: a copy of this build's application directory in the download folder goes into the
// user's applications folder, and once the process it stands in for has ended the helper starts the installed
// copy, which then counts itself installed and registers its login item.
#include "install/LinuxInstallMover.h"

#include "install/SystemInstallPlaces.h"

#include "fakes/RecordingLogSink.h"
#include "install/AppLayout.h"
#include "install/AppManifest.h"
#include "install/DesktopEntry.h"
#include "support/AppDirectoryFixture.h"
#include "support/MemoryPreferenceStore.h"
#include "support/ProgramPlaces.h"
#include "support/RigApps.h"
#include "support/ScopedEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>

using namespace mendra;
using testsupport::ScopedEnv;

namespace {

// Processes running the program at `program`.
QList<qint64> runningCopies(const QString& program)
{
    QList<qint64> found;
    const QString target = QFileInfo(program).canonicalFilePath();
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget() == target)
            found.append(pid.toLongLong());
    return found;
}

} // namespace

TEST(MovedProgram, TheInstalledCopyStartsAndRegistersItsLoginItem)
{
    // A home of the test's own, in a folder the program counts as neither temporary nor removable wherever the
    // checkout lies: a copy in a temporary folder never counts as installed. The system's folder cannot be made.
    QString whyNot;
    using System = rig::ProgramPlaces::SystemFolder;
    const auto places = rig::ProgramPlaces::lasting(SystemInstallPlaces::current(), System::unwritable, &whyNot);
    ASSERT_TRUE(places) << qPrintable(whyNot);
    const QString home = places->home();
    const QString downloaded = places->downloads() + QStringLiteral("/Corvane");
    const QString installed = places->userApplications() + QStringLiteral("/Corvane");
    ASSERT_TRUE(places->copyOfThisBuild(downloaded, &whyNot)) << qPrintable(whyNot);

    const ScopedEnv config("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/.config")));
    const ScopedEnv data("XDG_DATA_HOME", QFile::encodeName(home + QStringLiteral("/.local/share")));

    QProcess old;
    old.start(QStringLiteral("/bin/sleep"), {QStringLiteral("300")});
    ASSERT_TRUE(old.waitForStarted());

    fakes::RecordingLogSink sink;
    MemoryPreferenceStore defaults;
    LinuxInstallMover::Setup setup;
    setup.appDir = downloaded;
    setup.places = places->installPlaces();
    setup.pid = old.processId();
    int terminations = 0;
    setup.terminate = [&] { ++terminations; };
    LinuxInstallMover mover(setup, defaults, Logger(sink, LogCategory::install));
    ASSERT_EQ(mover.moveAndRelaunch(), std::nullopt);
    EXPECT_EQ(terminations, 1);
    EXPECT_TRUE(AppManifest::check(installed, QStringLiteral("app.mendra.mac")).ok());

    const QString program = AppLayout::programIn(installed);
    EXPECT_TRUE(runningCopies(program).isEmpty()); // not before the old process has ended
    old.kill();
    ASSERT_TRUE(old.waitForFinished());
    ASSERT_TRUE(rig::waitUntil([&] { return !runningCopies(program).isEmpty(); }, 30000));

    // Started from an applications folder, it makes sure of its login item: an entry that starts it.
    const QString entry = home + QStringLiteral("/.config/autostart/mendra.desktop");
    ASSERT_TRUE(rig::waitUntil([&] { return QFileInfo::exists(entry); }, 60000));
    EXPECT_EQ(DesktopEntry::mainGroup(QString::fromUtf8(testsupport::readFile(entry))).value(QStringLiteral("Exec")),
              DesktopEntry::execArgument(program));

    for (const qint64 pid : runningCopies(program))
        ::kill(pid_t(pid), SIGTERM);
    EXPECT_TRUE(rig::waitUntil([&] { return runningCopies(program).isEmpty(); }, 20000));
    for (const qint64 pid : runningCopies(program))
        ::kill(pid_t(pid), SIGKILL);
}
