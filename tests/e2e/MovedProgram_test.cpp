// The program itself, moved: a copy of this build's application directory in the download folder goes into the
// user's applications folder, and once the process it stands in for has ended the helper starts the installed
// copy, which then counts itself installed and registers its login item.
#include "LinuxInstallMover.h"

#include "fakes/RecordingLogSink.h"
#include "install/AppLayout.h"
#include "install/AppManifest.h"
#include "install/DesktopEntry.h"
#include "InstallFiles.h"
#include "support/AppDirectoryFixture.h"
#include "support/MemoryPreferenceStore.h"
#include "support/RigApps.h"
#include "support/RunningProgram.h"
#include "support/ScopedEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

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
    // Below the build folder, not /tmp: a copy in a temporary folder never counts as installed.
    QTemporaryDir dir(QStringLiteral(MENDRA_BINARY_DIR "/moved-program-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    const QString root = QDir(dir.path()).canonicalPath();
    const QString home = root + QStringLiteral("/home");
    const QString downloaded = home + QStringLiteral("/Downloads/Corvane");
    const QString installed = home + QStringLiteral("/Applications/Corvane");
    ASSERT_TRUE(QDir().mkpath(home + QStringLiteral("/Downloads")));
    ASSERT_EQ(InstallFiles::copyTree(QFileInfo(rig::RunningProgram::path()).path() + QStringLiteral("/.."), downloaded),
              std::nullopt);
    ASSERT_TRUE(testsupport::putFile(root + QStringLiteral("/blocker"), "a file, not a folder"));

    const ScopedEnv homeVar("HOME", QFile::encodeName(home));
    const ScopedEnv config("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/.config")));
    const ScopedEnv data("XDG_DATA_HOME", QFile::encodeName(home + QStringLiteral("/.local/share")));

    QProcess old;
    old.start(QStringLiteral("/bin/sleep"), {QStringLiteral("300")});
    ASSERT_TRUE(old.waitForStarted());

    fakes::RecordingLogSink sink;
    MemoryPreferenceStore defaults;
    LinuxInstallMover::Setup setup;
    setup.appDir = downloaded;
    setup.places = InstallPlaces::standard(home, home + QStringLiteral("/Downloads"), {});
    setup.places.systemApplications = root + QStringLiteral("/blocker/opt");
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
