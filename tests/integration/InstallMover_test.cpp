/*
 * Runs LinuxInstallMover on real directories in a temporary home and checks the result on disk, in
 * the Trash, in the preferences and in the log. Tree builds the folders and points the environment
 * into them, so it has to exist before a mover is set up from its places. A test puts an
 * application directory at one of Tree's paths and calls moveAndRelaunch() or restart().
 * RecordedMover swaps the helper's start and the program's end for records; the first move test
 * runs the real helper against a sleeping process instead. An empty result means success,
 * otherwise the text gives one reason per destination.
 */
#include "install/LinuxInstallMover.h"

#include "fakes/RecordingLogSink.h"
#include "fix/Settings.h"
#include "install/AppLayout.h"
#include "install/AppManifest.h"
#include "install/DesktopEntry.h"
#include "install/RelaunchScript.h"
#include "support/AppDirectoryFixture.h"
#include "support/MemoryPreferenceStore.h"
#include "support/RigApps.h"
#include "support/ScopedEnv.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSize>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace mendra;
using testsupport::makeAppDirectory;
using testsupport::putFile;
using testsupport::readFile;

namespace {

const QString originAttribute = QStringLiteral("user.xdg.origin.url");
const QString referrerAttribute = QStringLiteral("user.xdg.referrer.url");

// Flags of 0 create the attribute or replace an existing one. The result is false on a file system
// that keeps no user attributes, which the caller has to tell apart from a mover that removed
// them.
bool setAttribute(const QString& path, const QString& name, const QByteArray& value)
{
    return ::setxattr(QFile::encodeName(path).constData(), name.toLatin1().constData(), value.constData(),
                      size_t(value.size()), 0) == 0;
}

// A null buffer of size 0 asks only for the length of the value, so an attribute with an empty
// value still counts as present. An error of whatever kind reads as absent, so a negative answer
// means something only where setting the attribute worked before.
bool hasAttribute(const QString& path, const QString& name)
{
    return ::getxattr(QFile::encodeName(path).constData(), name.toLatin1().constData(), nullptr, 0) >= 0;
}


// Hidden entries of `folder`: a staging copy left behind would be one.
QStringList hiddenEntries(const QString& folder)
{
    // Without QDir::Hidden the listing would leave out the very names looked for; the expression
    // then keeps those that begin with a dot.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
        .filter(QRegularExpression(QStringLiteral("^\\.")));
}

// A temporary home with Downloads, a user applications folder and a system applications folder. The system
// folder lies below a regular file, so that it cannot be written even by root.
struct Tree {
    // Declared first and so destroyed last: members go in reverse order, and the two environment
    // variables end before the folder is removed.
    QTemporaryDir dir;
    QString root;
    QString home;
    InstallPlaces places;
    std::unique_ptr<testsupport::ScopedEnv> homeVar;
    std::unique_ptr<testsupport::ScopedEnv> dataVar;

    explicit Tree(bool systemWritable = false)
    {
        // Symbolic links in the temporary path are resolved once here, because the tests compare
        // paths as plain strings.
        root = QDir(dir.path()).canonicalPath();
        home = root + QStringLiteral("/home");
        // Only Downloads is made in advance. The user's Applications folder is left for the mover
        // to create, unless a test puts a copy there first.
        QDir().mkpath(home + QStringLiteral("/Downloads"));
        places = InstallPlaces::standard(home, home + QStringLiteral("/Downloads"), {root + QStringLiteral("/tmp")});
        if (systemWritable) {
            // Just the path is set; the folder does not exist until the mover or a test creates
            // it.
            places.systemApplications = root + QStringLiteral("/opt");
        } else {
            putFile(root + QStringLiteral("/blocker"), "a file, not a folder");
            // Creating a folder below a regular file fails with ENOTDIR, whoever asks, while
            // permission bits would not hold root back. blockedLine() expects the text of that
            // error.
            places.systemApplications = root + QStringLiteral("/blocker/opt");
        }
        // Both variables are needed: a value of XDG_DATA_HOME inherited from the session would win
        // over the folder derived from HOME, and the Trash, the desktop entry and the icons would
        // land outside the tree.
        homeVar = std::make_unique<testsupport::ScopedEnv>("HOME", QFile::encodeName(home));
        dataVar = std::make_unique<testsupport::ScopedEnv>("XDG_DATA_HOME",
                                                          QFile::encodeName(home + QStringLiteral("/.local/share")));
    }

    QString downloaded() const { return home + QStringLiteral("/Downloads/Corvane"); }
    QString userCopy() const { return home + QStringLiteral("/Applications/Corvane"); }
    QString systemCopy() const { return places.systemApplications + QStringLiteral("/Corvane"); }
    // The reason given for the system folder when it is blocked. That folder is tried first, so in
    // a failure text this comes before "; " and the reason for the user's folder.
    QString blockedLine() const
    {
        return places.systemApplications + QStringLiteral(": cannot create the folder: Not a directory");
    }
};

// A mover whose helper is only recorded.
struct RecordedMover {
    struct Start {
        QString program;
        QStringList arguments;
    };
    // The sink and the preferences stand before the mover, which is built with them and therefore
    // has to be destroyed ahead of them.
    fakes::RecordingLogSink sink;
    MemoryPreferenceStore defaults;
    QList<Start> starts;
    int terminations = 0;
    // Empty means the helper started; a text is the reason it did not. It is read at each start,
    // so a test may set it after the mover is built.
    std::optional<QString> startFailure;
    // An empty list says that nothing is mounted, while no list at all says that the mounts are
    // unknown. The media test expects different results for a known and an unknown state.
    std::optional<QStringList> mounts = QStringList();
    std::unique_ptr<LinuxInstallMover> mover;

    RecordedMover(const QString& appDir, const InstallPlaces& places)
    {
        LinuxInstallMover::Setup setup;
        setup.appDir = appDir;
        setup.places = places;
        // An arbitrary number that the tests find again as the text "4242" in the helper's
        // arguments. No process is waited for, since the start is only recorded.
        setup.pid = 4242;
        // The callbacks hold `this`, so a RecordedMover must stay at the address where it was
        // built.
        setup.start = [this](const QString& program, const QStringList& arguments) {
            starts.append({program, arguments});
            return startFailure;
        };
        // Counting instead of quitting keeps the test process alive, and shows that the program is
        // asked to end exactly once after success and not at all after a failure.
        setup.terminate = [this] { ++terminations; };
        setup.mediaMounts = [this] { return mounts; };
        mover = std::make_unique<LinuxInstallMover>(setup, defaults, Logger(sink, LogCategory::install));
    }
    // The application directory the helper was to open.
    QString opened() const { return starts.isEmpty() ? QString() : starts.last().arguments.value(4); }
};


// Every entry below `folder` with the bytes of the files, to tell that nothing there changed.
QStringList contents(const QString& folder)
{
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Hex keeps arbitrary bytes intact inside a string. The full path is part of the entry, so
        // a renamed or added file changes the list as much as an edited one does.
        found.append(path + u' ' + QString::fromLatin1(readFile(path).toHex()));
    }
    // The iterator promises no order, so two listings of the same folder could differ without the
    // sort.
    found.sort();
    return found;
}

} // namespace

TEST(InstallMover, TheBuildWritesAManifestOfItsApplicationDirectory)
{
    // The build passes MENDRA_BINARY_DIR as a string literal, which the compiler joins with the
    // rest. The application has to be built before this test runs.
    const QString built = QStringLiteral(MENDRA_BINARY_DIR "/Corvane");
    const AppManifest::Check check = AppManifest::check(built, QStringLiteral("app.mendra.mac"));
    EXPECT_TRUE(check.ok()) << check.reason().toStdString();
    // The leading spaces and the line end pin the whole path: an entry such as lib/bin/mendra or
    // bin/mendra-old would not match.
    EXPECT_TRUE(readFile(AppLayout::manifestIn(built)).contains("  bin/mendra\n"));
}

// The whole road for real: a download carrying its origin goes into the user's folder (the system's cannot be
// written), verified and without the origin, the original goes to the Trash, and the helper, in a session of
// its own, opens the installed program only once the old process has ended.
TEST(InstallMover, MovesADownloadAndOpensItOnceTheOldProcessHasEnded)
{
    Tree tree;
    const QString marks = tree.root + QStringLiteral("/marks");
    ASSERT_TRUE(QDir().mkpath(marks));
    // The installed program records who started it and whether the old process was still there.
    const QByteArray program = "#!/bin/sh\n"
                               "marks='" + marks.toUtf8() + "'\n"
                               "if /bin/kill -0 \"$(cat \"$marks/old.pid\")\" 2>/dev/null; then state=alive; "
                               "else state=gone; fi\n"
                               "printf '%s %s %s\\n' \"$0\" \"$state\" \"$(cut -d' ' -f6 /proc/$$/stat)\" "
                               ">> \"$marks/started\"\n";
    ASSERT_TRUE(makeAppDirectory(tree.downloaded(), QStringLiteral("1.2"), program));
    // The chain stops at the first attribute that cannot be set. The result is kept for later,
    // since the rest of the move can be checked without attributes.
    const bool attributes = setAttribute(tree.downloaded(), originAttribute, "https://example.org/corvane.tar.gz")
        && setAttribute(AppLayout::programIn(tree.downloaded()), originAttribute, "https://example.org/x")
        && setAttribute(AppLayout::programIn(tree.downloaded()), referrerAttribute, "https://example.org/");

    // The old program: a process of its own that the helper must wait for.
    QProcess old;
    // 300 seconds is far beyond the 10 and 20 second waits below, so during the test the process
    // ends only when it is killed.
    old.start(QStringLiteral("/bin/sleep"), {QStringLiteral("300")});
    ASSERT_TRUE(old.waitForStarted());
    // Written before the move because the installed program reads this file as soon as it is
    // opened.
    ASSERT_TRUE(putFile(marks + QStringLiteral("/old.pid"), QByteArray::number(old.processId())));

    fakes::RecordingLogSink sink;
    MemoryPreferenceStore defaults;
    int terminations = 0;
    LinuxInstallMover::Setup setup;
    setup.appDir = tree.downloaded();
    setup.places = tree.places;
    // Unlike in RecordedMover, no `start` is given, so the mover launches a real helper, which
    // waits for this process rather than for the test itself.
    setup.pid = old.processId();
    setup.terminate = [&] { ++terminations; };
    LinuxInstallMover mover(setup, defaults, Logger(sink, LogCategory::install));

    EXPECT_EQ(mover.moveAndRelaunch(), std::nullopt);
    EXPECT_EQ(terminations, 1);

    // Installed, verified, without the download origin, and nothing hidden left beside it.
    EXPECT_TRUE(AppManifest::check(tree.userCopy(), QStringLiteral("app.mendra.mac")).ok());
    EXPECT_TRUE(QFileInfo(AppLayout::programIn(tree.userCopy())).isExecutable());
    // Where the origin could never be set, its absence from the copy proves nothing; the test then
    // fails openly instead of passing.
    if (attributes) {
        EXPECT_FALSE(hasAttribute(tree.userCopy(), originAttribute));
        EXPECT_FALSE(hasAttribute(AppLayout::programIn(tree.userCopy()), originAttribute));
        EXPECT_FALSE(hasAttribute(AppLayout::programIn(tree.userCopy()), referrerAttribute));
    } else {
        ADD_FAILURE() << "this file system keeps no user attributes: the origin could not be set";
    }
    EXPECT_EQ(hiddenEntries(tree.home + QStringLiteral("/Applications")), QStringList());

    // The original is in the freedesktop Trash with its record.
    EXPECT_FALSE(QFileInfo::exists(tree.downloaded()));
    const QString trash = tree.home + QStringLiteral("/.local/share/Trash");
    // The freedesktop Trash keeps the item under files/ and a record of the same name with its
    // former path under info/. The record percent-encodes that path, so comparing it with the
    // plain name relies on a temporary path without characters that need encoding.
    EXPECT_TRUE(QFileInfo(trash + QStringLiteral("/files/Corvane/bin/mendra")).isFile());
    EXPECT_TRUE(readFile(trash + QStringLiteral("/info/Corvane.trashinfo"))
                    .contains("Path=" + QFile::encodeName(tree.downloaded()) + '\n'));

    // The mendra:// handler now opens the installed copy; the eject hint is off.
    const auto entry = DesktopEntry::mainGroup(
        QString::fromUtf8(readFile(tree.home + QStringLiteral("/.local/share/applications/mendra.desktop"))));
    EXPECT_EQ(entry.value(QStringLiteral("Exec")),
              DesktopEntry::execArgument(AppLayout::programIn(tree.userCopy())) + QStringLiteral(" %u"));
    EXPECT_EQ(defaults.boolean(MendraSettings::ejectHintKey), false);

    // The helper waits while the old process lives...
    const QString started = marks + QStringLiteral("/started");
    // Looks for the helper among the running processes. The arguments in cmdline are separated by
    // NUL bytes, with the shell itself at index 0, so "relaunch" is at 3 and the awaited process
    // id at 4. The size is tested first because an unreadable or empty cmdline splits into a
    // single empty part.
    const auto helperRunning = [&] {
        for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QList<QByteArray> args = readFile(QStringLiteral("/proc/%1/cmdline").arg(pid)).split('\0');
            if (args.size() > 4 && args[0] == "/bin/sh" && args[3] == "relaunch"
                && args[4] == QByteArray::number(old.processId()))
                return true;
        }
        return false;
    };
    // The helper has to be seen running before the next check: a missing mark would say nothing if
    // the helper had not yet begun.
    ASSERT_TRUE(rig::waitUntil(helperRunning, 10000));
    EXPECT_FALSE(QFileInfo::exists(started));

    // ... and opens the installed program once it has ended.
    old.kill();
    // Waiting also reaps the child. A killed process that nobody has reaped stays a zombie, which
    // kill -0 still finds, so a helper polling that way would go on waiting.
    ASSERT_TRUE(old.waitForFinished());
    // The newline is the last byte of the record, so its presence shows that the line is complete
    // and not half written.
    ASSERT_TRUE(rig::waitUntil([&] { return readFile(started).endsWith('\n'); }, 20000));
    // Three parts come out only if the program's path holds no space; the count is asserted before
    // the parts are indexed.
    const QList<QByteArray> fields = readFile(started).trimmed().split(' ');
    ASSERT_EQ(fields.size(), 3);
    EXPECT_EQ(fields[0], QFile::encodeName(AppLayout::programIn(tree.userCopy())));
    EXPECT_EQ(fields[1], "gone");
    EXPECT_NE(fields[2].toLongLong(), qint64(::getsid(0))); // a session of its own
}

TEST(InstallMover, ACopyAlreadyThereIsReplacedOnlyWhenOlder)
{
    // The download is version 1.10 in each case. Versions compare by number and not as text:
    // 1.10.0 equals 1.10, and 1.9 is older because 9 is less than 10, although "1.9" sorts after
    // "1.10" as a string.
    const struct {
        const char* name;
        const char* installed;
        bool replaced;
    } cases[] = {
        {"the same version is opened untouched", "1.10.0", false},
        {"a newer version is opened untouched", "2.0", false},
        {"an older version is replaced", "1.9", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tree tree(true);
        // The two programs print different words, so the bytes of the installed program tell which
        // copy is in place.
        ASSERT_TRUE(makeAppDirectory(tree.downloaded(), QStringLiteral("1.10"), "#!/bin/sh\necho running\n"));
        ASSERT_TRUE(makeAppDirectory(tree.systemCopy(), QString::fromUtf8(c.installed), "#!/bin/sh\necho there\n"));
        // Taken before the move. The modification time would also reveal a program that was
        // rewritten with the same bytes.
        const QByteArray manifestBefore = readFile(AppLayout::manifestIn(tree.systemCopy()));
        const QDateTime timeBefore = QFileInfo(AppLayout::programIn(tree.systemCopy())).lastModified();

        RecordedMover recorded(tree.downloaded(), tree.places);
        EXPECT_EQ(recorded.mover->moveAndRelaunch(), std::nullopt);
        // The installed copy is opened whether it was replaced or kept; keeping a same or newer
        // one counts as success too.
        EXPECT_EQ(recorded.opened(), tree.systemCopy());
        EXPECT_EQ(recorded.terminations, 1);
        EXPECT_FALSE(QFileInfo::exists(tree.downloaded())); // in the Trash either way
        EXPECT_FALSE(QFileInfo::exists(tree.userCopy()));
        if (c.replaced) {
            EXPECT_EQ(readFile(AppLayout::programIn(tree.systemCopy())), "#!/bin/sh\necho running\n");
        } else {
            EXPECT_EQ(readFile(AppLayout::manifestIn(tree.systemCopy())), manifestBefore);
            EXPECT_EQ(QFileInfo(AppLayout::programIn(tree.systemCopy())).lastModified(), timeBefore);
            EXPECT_TRUE(recorded.sink.contains(
                QStringLiteral("move: a same-or-newer copy is installed at %1; opening it").arg(tree.systemCopy())));
        }
        EXPECT_TRUE(AppManifest::check(tree.systemCopy(), QStringLiteral("app.mendra.mac")).ok());
        EXPECT_EQ(hiddenEntries(tree.places.systemApplications), QStringList());
    }
}

TEST(InstallMover, ACopyThatDoesNotVerifyOrHasNoVersionIsLeftAlone)
{
    const QString leftAlone = QStringLiteral("the Corvane already there could not be verified, so it was left alone");
    const struct {
        const char* name;
        // ASSERT_TRUE leaves its function with a plain return, so these functions have to return
        // nothing.
        std::function<void(const QString& copy)> make;
    } cases[] = {
        {"one file changed",
         [](const QString& copy) {
             // The font is overwritten after the directory is complete, so its manifest no longer
             // fits the content.
             ASSERT_TRUE(makeAppDirectory(copy, QStringLiteral("1.0")));
             ASSERT_TRUE(putFile(copy + QStringLiteral("/Resources/Fonts/Geist-Regular.ttf"), "changed"));
         }},
        {"another program",
         [](const QString& copy) {
             // This copy is intact but carries another identifier than app.mendra.mac, which the
             // manifest check is given as the one to expect.
             ASSERT_TRUE(makeAppDirectory(copy, QStringLiteral("1.0"), "#!/bin/sh\n", QStringLiteral("org.example")));
         }},
        {"no readable version",
         [](const QString& copy) { ASSERT_TRUE(makeAppDirectory(copy, QString())); }},
        {"a folder without a property list",
         [](const QString& copy) { ASSERT_TRUE(putFile(copy + QStringLiteral("/notes.txt"), "mine")); }},
        {"a file of that name", [](const QString& copy) { ASSERT_TRUE(putFile(copy, "mine")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // With the system folder blocked, the user's folder is the last destination, so refusing
        // the copy there makes the whole move fail.
        Tree tree;
        ASSERT_TRUE(makeAppDirectory(tree.downloaded(), QStringLiteral("1.2")));
        c.make(tree.userCopy());
        // Taken after the odd copy is made and before the mover exists, so that a staging copy or
        // a changed byte would show up in the later comparison.
        const QStringList before = contents(tree.home + QStringLiteral("/Applications"));

        RecordedMover recorded(tree.downloaded(), tree.places);
        // Both reasons appear in the order tried: "<root>/blocker/opt: cannot create the folder:
        // Not a directory; <home>/Applications: the Corvane already there could not be verified,
        // so it was left alone".
        EXPECT_EQ(recorded.mover->moveAndRelaunch(),
                  tree.blockedLine() + QStringLiteral("; ") + tree.home + QStringLiteral("/Applications: ")
                      + leftAlone);
        EXPECT_TRUE(recorded.starts.isEmpty());
        EXPECT_EQ(recorded.terminations, 0);
        EXPECT_TRUE(QFileInfo::exists(AppLayout::programIn(tree.downloaded()))); // still where it was
        EXPECT_EQ(contents(tree.home + QStringLiteral("/Applications")), before);
    }
}

// A copy that fails halfway (here: a file larger than the process may write) leaves nothing but the folder.
TEST(InstallMover, AFailedCopyLeavesNoStagingFolder)
{
    Tree tree;
    ASSERT_TRUE(makeAppDirectory(tree.downloaded(), QStringLiteral("1.2")));
    // 2 << 20 is 2097152 bytes, twice the limit of 1 << 20 (1048576) set below, while the other
    // files have to stay under it.
    ASSERT_TRUE(putFile(tree.downloaded() + QStringLiteral("/Resources/zz-large.bin"), QByteArray(2 << 20, 'x')));
    // The large file came after the manifest was made, so the manifest is written again; the size
    // limit is then the only obstacle to the move.
    ASSERT_TRUE(AppManifest::write(tree.downloaded()).ok());

    RecordedMover recorded(tree.downloaded(), tree.places);
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Passing the limit raises SIGXFSZ, which by default ends the process. Once it is ignored, the
    // write fails with EFBIG instead, whose text is "File too large".
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered. A process without privileges can raise that again up to the
    // hard limit, but could not undo a lowered hard limit.
    small.rlim_cur = 1 << 20;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is stored and checked after the limit and the signal handler are back, because
    // both apply to the whole process, including what the test itself writes.
    const std::optional<QString> failure = recorded.mover->moveAndRelaunch();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(failure, tree.blockedLine() + QStringLiteral("; ") + tree.home
                  + QStringLiteral("/Applications: cannot write Resources/zz-large.bin: File too large"));
    // Hidden entries are asked for by name, since a staging folder is hidden and the default
    // filter would call the folder empty with one still inside.
    EXPECT_TRUE(QDir(tree.home + QStringLiteral("/Applications")).isEmpty(QDir::AllEntries | QDir::Hidden
                                                                         | QDir::NoDotAndDotDot));
    EXPECT_TRUE(recorded.starts.isEmpty());
}

TEST(InstallMover, AStagingCopyThatDoesNotVerifyIsRemoved)
{
    Tree tree;
    ASSERT_TRUE(makeAppDirectory(tree.downloaded(), QStringLiteral("1.2")));
    // The program changes after the manifest was written. Copying succeeds, and the mismatch comes
    // to light when the staged copy is checked, before it takes its final name.
    ASSERT_TRUE(putFile(AppLayout::programIn(tree.downloaded()), "#!/bin/sh\nchanged after the build\n"));
    RecordedMover recorded(tree.downloaded(), tree.places);
    EXPECT_EQ(recorded.mover->moveAndRelaunch(),
              tree.blockedLine() + QStringLiteral("; ") + tree.home
                  + QStringLiteral("/Applications: the copy's signature does not verify (bin/mendra changed)"));
    EXPECT_TRUE(QDir(tree.home + QStringLiteral("/Applications")).isEmpty(QDir::AllEntries | QDir::Hidden
                                                                         | QDir::NoDotAndDotDot));
}

TEST(InstallMover, AHelperThatCannotStartKeepsTheProgramRunning)
{
    Tree tree;
    ASSERT_TRUE(makeAppDirectory(tree.downloaded(), QStringLiteral("1.2")));
    RecordedMover recorded(tree.downloaded(), tree.places);
    // Takes effect although the mover is already built, because the start callback reads the field
    // at the time of the call.
    recorded.startFailure = QStringLiteral("execve: No such file or directory");
    EXPECT_EQ(recorded.mover->moveAndRelaunch(),
              tree.blockedLine() + QStringLiteral("; ") + tree.home
                  + QStringLiteral("/Applications: Corvane was copied, but could not be reopened from there; open "
                                   "it from your applications menu"));
    EXPECT_EQ(recorded.terminations, 0);
    // The system's own reason goes to the log, while the returned text tells the user what to do
    // next.
    EXPECT_TRUE(recorded.sink.contains("relaunch: could not start the helper: execve: No such file or directory"));
    EXPECT_TRUE(AppManifest::check(tree.userCopy(), QStringLiteral("app.mendra.mac")).ok()); // the copy stays

    // restart() goes through the same start callback, so it fails too, and the running program
    // must not be asked to end.
    EXPECT_FALSE(recorded.mover->restart());
    EXPECT_EQ(recorded.terminations, 0);
}

TEST(InstallMover, MediaAreEjectedOrTheUserIsTold)
{
    // A medium is ejected when the one the program came from is among the reported mounts. If the
    // mounts are unknown or name another medium, the hint is set instead. A source in the
    // temporary folder leads to neither, even though that folder is listed as a mount.
    const struct {
        const char* name;
        const char* from; // below the tree's root
        std::optional<QStringList> mounts;
        bool ejected;
        bool hint;
    } cases[] = {
        {"a mounted medium is ejected", "media/STICK", QStringList{"media/STICK"}, true, false},
        {"unknown media: the user is told", "media/STICK", std::nullopt, false, true},
        {"a medium not among the mounts: the user is told", "media/STICK", QStringList{"media/OTHER"}, false, true},
        {"a temporary folder: nothing is ejected or trashed", "tmp/.mount_Corvane", QStringList{"tmp"}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tree tree(true);
        // For the first case this gives <root>/media/STICK/Corvane.
        const QString source = tree.root + u'/' + QString::fromUtf8(c.from) + QStringLiteral("/Corvane");
        ASSERT_TRUE(makeAppDirectory(source, QStringLiteral("1.2")));
        // Set before the RecordedMover is built, as its setup takes the places at that point. This
        // list is the same in each case; what varies is the set of mounts that the callback
        // reports.
        tree.places.mediaMounts = {tree.root + QStringLiteral("/media/STICK")};
        RecordedMover recorded(source, tree.places);
        if (c.mounts) {
            QStringList mounts;
            for (const QString& m : *c.mounts)
                mounts.append(tree.root + u'/' + m);
            recorded.mounts = mounts;
        } else {
            recorded.mounts.reset();
        }
        EXPECT_EQ(recorded.mover->moveAndRelaunch(), std::nullopt);
        ASSERT_EQ(recorded.starts.size(), 1);
        const QStringList arguments = recorded.starts[0].arguments;
        EXPECT_EQ(recorded.starts[0].program, "/bin/sh");
        // From index 2 on the arguments are the word relaunch, the process id to wait for and the
        // directory to open. A sixth one, at index 5, is present only when a volume is to be
        // ejected.
        EXPECT_EQ(arguments.mid(2, 3), (QStringList{"relaunch", "4242", tree.systemCopy()}));
        EXPECT_EQ(arguments.size() == 6, c.ejected);
        if (c.ejected) {
            EXPECT_EQ(arguments[5], tree.root + QStringLiteral("/media/STICK"));
        }
        EXPECT_EQ(recorded.defaults.boolean(MendraSettings::ejectHintKey), c.hint);
        // The moved copy looks whether the planned eject happened.
        EXPECT_EQ(recorded.defaults.string(MendraSettings::ejectVolumeKey),
                  c.ejected ? std::optional(tree.root + QStringLiteral("/media/STICK")) : std::nullopt);
        EXPECT_TRUE(QFileInfo::exists(source)); // never trashed
    }
}

TEST(InstallMover, RestartOpensTheRunningCopy)
{
    Tree tree(true);
    ASSERT_TRUE(makeAppDirectory(tree.systemCopy(), QStringLiteral("1.2")));
    RecordedMover recorded(tree.systemCopy(), tree.places);
    EXPECT_TRUE(recorded.mover->restart());
    ASSERT_EQ(recorded.starts.size(), 1);
    // Taking everything from index 2 to the end also shows that no volume follows: a restart
    // ejects nothing.
    EXPECT_EQ(recorded.starts[0].arguments.mid(2), (QStringList{"relaunch", "4242", tree.systemCopy()}));
    EXPECT_EQ(recorded.terminations, 1);
}

// What the helper opens is exactly the directory it is given, whatever the path holds, also after an eject that
// fails; nothing in a path is ever run as a command.
TEST(InstallMover, TheHelperOpensExactlyTheGivenDirectory)
{
    QTemporaryDir dir;
    const QString root = QDir(dir.path()).canonicalPath();
    const QString marker = root + QStringLiteral("/started");
    // A process that has ended, for the helper to wait for.
    QProcess ended;
    ended.start(QStringLiteral("/bin/true"), {});
    ASSERT_TRUE(ended.waitForStarted());
    // Read between start and finish, since QProcess gives 0 as the process id once the process has
    // ended.
    const qint32 pid = qint32(ended.processId());
    ASSERT_TRUE(ended.waitForFinished());

    // Names that a shell would expand, split or run if they were pasted into a command. The slash
    // in the second one makes two nested folders, the first ending in "`touch .." and the next
    // beginning with "pwned`".
    const char* folders[] = {"My $HOME Apps", "it's \"q\" `touch ../pwned` a\\b 100%u %%", "$(touch pwned); x"};
    for (const char* folder : folders) {
        // The volume to eject does not exist and holds a command substitution of its own, so the
        // eject fails and the program has to be opened all the same.
        for (const EjectPlan& plan : {EjectPlan::none(), EjectPlan::eject(root + QStringLiteral("/no $(mount) here"))}) {
            SCOPED_TRACE(std::string(folder) + " " + plan.description().toStdString());
            // Both plans use the same folder and expect the same text, so a mark left by the first
            // round would let the second pass without opening anything.
            QFile::remove(marker);
            const QString app = root + u'/' + QString::fromUtf8(folder) + QStringLiteral("/Corvane");
            // The program writes its own path and the number of its arguments. The expected
            // "<path>|0" shows that the path arrived whole and that no piece of it was split off
            // as an argument.
            ASSERT_TRUE(putFile(AppLayout::programIn(app), "#!/bin/sh\nprintf '%s|%s' \"$0\" \"$#\" > '"
                                                               + marker.toUtf8() + "'\n"));
            // The owner needs the right to execute for the helper to start the script, and the
            // right to read for /bin/sh to load it.
            ASSERT_TRUE(QFile::setPermissions(AppLayout::programIn(app), QFileDevice::ReadOwner
                                                                              | QFileDevice::WriteOwner
                                                                              | QFileDevice::ExeOwner));
            QProcess helper;
            // Relative names start from here, so the "touch pwned" of the third folder, if it were
            // ever run, would leave its file where the last check looks.
            helper.setWorkingDirectory(root);
            helper.start(QStringLiteral("/bin/sh"), RelaunchScript::arguments(pid, app, plan));
            ASSERT_TRUE(helper.waitForFinished(60000));
            EXPECT_EQ(helper.exitCode(), 0) << helper.readAll().toStdString();
            EXPECT_EQ(QString::fromUtf8(readFile(marker)), AppLayout::programIn(app) + QStringLiteral("|0"));
        }
    }
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/pwned")));
}

// xdg-user-dirs switches the download folder off by pointing it at the home folder: a copy started from the
// home folder is then no download, and the folder it ran from stays where it is after the move.
TEST(InstallMover, WithTheDownloadFolderSwitchedOffNothingInTheHomeFolderGoesToTheTrash)
{
    Tree tree(true);
    // By path alone the copy would now lie inside the download folder, as would everything else in
    // the home folder.
    tree.places.downloads = tree.home; // what the desktop answers for a switched-off download folder
    const QString source = tree.home + QStringLiteral("/Corvane");
    ASSERT_TRUE(makeAppDirectory(source, QStringLiteral("1.2")));
    const QStringList before = contents(source);

    RecordedMover recorded(source, tree.places);
    EXPECT_EQ(recorded.mover->moveAndRelaunch(), std::nullopt);
    EXPECT_EQ(recorded.opened(), tree.systemCopy());
    EXPECT_EQ(contents(source), before);
    EXPECT_FALSE(QFileInfo::exists(tree.home + QStringLiteral("/.local/share/Trash/files/Corvane")));
    // A move to the Trash that was tried and failed would also leave the source in place; the log
    // rules that out.
    EXPECT_FALSE(recorded.sink.contains("could not trash"));
}

namespace {

// Makes the file at `path` impossible to remove, for root too: immutable, or, without the right to set that,
// in a folder that cannot be written. Nothing when it cannot be done on this file system.
std::optional<QString> makeUnremovable(const QString& path)
{
    // Removing a file takes write permission on its folder, not on the file, so mode 0555 on the
    // folder is enough for an ordinary user. Root passes such mode checks and needs the immutable
    // flag.
    if (::geteuid() != 0) {
        const QString folder = QFileInfo(path).path();
        if (::chmod(QFile::encodeName(folder).constData(), 0555) != 0)
            return QString::fromLocal8Bit(std::strerror(errno));
        return std::nullopt;
    }
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    int flags = 0;
    // The present flags are read first and one is added, because setting them replaces the whole
    // set. The comma runs the second ioctl only after the first has succeeded.
    const bool set = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0
        && (flags |= FS_IMMUTABLE_FL, ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
    // Saved at once, since close() may overwrite errno.
    const int error = errno;
    ::close(fd);
    if (!set)
        return QString::fromLocal8Bit(std::strerror(error));
    return std::nullopt;
}

// Undoes makeUnremovable() for everything below `root`, so that the temporary folder can go.
void makeRemovable(const QString& root)
{
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QByteArray native = QFile::encodeName(path);
        // isDir() follows symbolic links, so links are excluded here; otherwise chmod would change
        // the folder they point to.
        if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink()) {
            ::chmod(native.constData(), 0755);
            continue;
        }
        // O_NOFOLLOW refuses a symbolic link, so no flag is cleared on a file outside `root`. What
        // cannot be opened is skipped.
        const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        int flags = 0;
        // Only files that carry the flag are written to, and their other flags are kept.
        if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_IMMUTABLE_FL)) {
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        ::close(fd);
    }
}

} // namespace

// The replace has worked once the new copy is in place: an old copy (now at the staging name) that cannot be
// removed is left behind and logged, and the move goes on to open the new copy.
TEST(InstallMover, AReplacedCopyThatWillNotGoIsLeftBehindAndTheMoveIsDone)
{
    Tree tree(true);
    ASSERT_TRUE(makeAppDirectory(tree.downloaded(), QStringLiteral("1.10"), "#!/bin/sh\necho running\n"));
    ASSERT_TRUE(makeAppDirectory(tree.systemCopy(), QStringLiteral("1.9"), "#!/bin/sh\necho there\n"));
    // The protection sits deep inside the old copy, so its top folder can still be renamed out of
    // the way; only removing the tree fails.
    const QString stuck = tree.systemCopy() + QStringLiteral("/Resources/Fonts/Geist-Regular.ttf");
    if (const auto why = makeUnremovable(stuck))
        GTEST_SKIP() << "a file cannot be made unremovable here: " << why->toStdString();

    RecordedMover recorded(tree.downloaded(), tree.places);
    const std::optional<QString> problem = recorded.mover->moveAndRelaunch();
    // The names are collected, and the protection is lifted right after, before the first check; a
    // failing assertion then cannot leave a temporary folder that will not go.
    const QStringList leftBehind = hiddenEntries(tree.places.systemApplications);
    makeRemovable(tree.places.systemApplications);

    EXPECT_EQ(problem, std::nullopt);
    EXPECT_EQ(recorded.opened(), tree.systemCopy());
    EXPECT_EQ(recorded.terminations, 1);
    EXPECT_EQ(readFile(AppLayout::programIn(tree.systemCopy())), "#!/bin/sh\necho running\n");
    EXPECT_TRUE(AppManifest::check(tree.systemCopy(), QStringLiteral("app.mendra.mac")).ok());
    // The old copy, at the staging name, is what was left behind; the log says so.
    ASSERT_EQ(leftBehind.size(), 1);
    const QString old = tree.places.systemApplications + u'/' + leftBehind[0];
    EXPECT_EQ(readFile(AppLayout::programIn(old)), "#!/bin/sh\necho there\n");
    EXPECT_TRUE(recorded.sink.contains(
        QStringLiteral("move: the copy is in place, but the one it replaced was left behind: cannot remove ") + old));
    EXPECT_FALSE(QFileInfo::exists(tree.userCopy())); // the second destination was never tried
}

namespace {

// The freedesktop icon theme lookup of an application icon `name` of `size` pixels in the hicolor theme: the
// theme's index (in a system data folder) lists its folders with their sizes, and each base folder
// ($XDG_DATA_HOME/icons, then each of $XDG_DATA_DIRS) is searched in that order. The file found; nothing when
// none is.
std::optional<QString> lookUpIcon(const QString& name, int size)
{
    // Empty parts between colons are dropped. If nothing remains, the two folders from the XDG
    // base directory specification stand in.
    QStringList dataDirs = qEnvironmentVariable("XDG_DATA_DIRS").split(u':', Qt::SkipEmptyParts);
    if (dataDirs.isEmpty())
        dataDirs = {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")};
    // The user's folders come before the system's, so a user's icon wins over a system icon of the
    // same name. XDG_DATA_HOME has no fallback here, so a Tree has to be alive to set it.
    QStringList bases{QDir::homePath() + QStringLiteral("/.icons"),
                      qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/icons")};
    for (const QString& dir : dataDirs)
        bases << dir + QStringLiteral("/icons");

    QString index;
    // The first index found is used for the whole lookup; the remaining bases are still searched
    // for images.
    for (const QString& base : bases)
        if (index.isEmpty() && QFileInfo::exists(base + QStringLiteral("/hicolor/index.theme")))
            index = base + QStringLiteral("/hicolor/index.theme");
    if (index.isEmpty()) {
        ADD_FAILURE() << "no hicolor theme index (scripts/bootstrap installs hicolor-icon-theme)";
        return std::nullopt;
    }
    // Sections [<folder>] with Size= and Context=; Directories= lists the folders that count.
    QStringList folders;
    QMap<QString, QMap<QString, QString>> sections;
    QString section;
    // A header names the section for the lines after it: "[48x48/apps]" followed by "Size=48"
    // stores "48" under Size in section "48x48/apps". Lines without a key before "=" are passed
    // over.
    for (const QByteArray& raw : readFile(index).split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            section = line.mid(1, line.size() - 2);
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0)
            continue;
        sections[section][line.left(eq).trimmed()] = line.mid(eq + 1).trimmed();
    }
    folders = sections.value(QStringLiteral("Icon Theme")).value(QStringLiteral("Directories")).split(u',',
                                                                                                    Qt::SkipEmptyParts);
    for (const QString& folder : folders) {
        const auto& keys = sections.value(folder);
        // Only an exact size counts, without the nearest size a desktop might fall back to, so a
        // missing size cannot hide behind another. A folder without Scale counts as 1, and those
        // for higher scales are left out.
        if (keys.value(QStringLiteral("Size")).toInt() != size
            || keys.value(QStringLiteral("Context")) != QStringLiteral("Applications")
            || keys.value(QStringLiteral("Scale"), QStringLiteral("1")) != QStringLiteral("1"))
            continue;
        for (const QString& base : bases) {
            const QString file = base + QStringLiteral("/hicolor/") + folder + u'/' + name + QStringLiteral(".png");
            if (QFileInfo(file).isFile())
                return file;
        }
    }
    return std::nullopt;
}

// The width and height a PNG file declares.
QSize pngSize(const QString& path)
{
    const QByteArray bytes = readFile(path);
    // 24 bytes reach just past the height: 8 of signature, 4 of chunk length, 4 of chunk type,
    // then 4 each of width and height. The header chunk comes first in a PNG file, so the
    // positions are fixed.
    if (bytes.size() < 24 || !bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return {};
    // PNG numbers are big-endian: the bytes 0, 0, 1, 0 give 256. The cast to uchar keeps a byte of
    // 0x80 or more from turning negative before the shift.
    const auto number = [&bytes](int at) {
        return int((uchar(bytes[at]) << 24) | (uchar(bytes[at + 1]) << 16) | (uchar(bytes[at + 2]) << 8)
                   | uchar(bytes[at + 3]));
    };
    return {number(16), number(20)};
}

} // namespace

// The applications menu and the mendra:// handler read the installed copy's entry: it names the brand mark,
// which the desktop's icon theme lookup finds in the user's hicolor theme at every size an application icon is
// asked for.
TEST(InstallMover, TheMovedCopysEntryShowsTheBrandMark)
{
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    ASSERT_FALSE(validator.isEmpty()) << "desktop-file-validate is missing (scripts/bootstrap installs it)";
    Tree tree(true);
    ASSERT_TRUE(makeAppDirectory(tree.downloaded(), QStringLiteral("1.2")));
    ASSERT_TRUE(testsupport::addThemeIcons(tree.downloaded()));

    RecordedMover recorded(tree.downloaded(), tree.places);
    EXPECT_EQ(recorded.mover->moveAndRelaunch(), std::nullopt);
    EXPECT_FALSE(recorded.sink.contains("could not install the icon"));

    const QString entry = tree.home + QStringLiteral("/.local/share/applications/mendra.desktop");
    // A bare name and not a path, which lets the desktop pick the file for the size it needs from
    // the icon theme.
    EXPECT_EQ(DesktopEntry::mainGroup(QString::fromUtf8(readFile(entry))).value(QStringLiteral("Icon")),
              QStringLiteral("mendra"));
    QProcess validate;
    // Warnings may come on either channel, and with an exit code of 0. Merging the channels lets
    // the check for empty output catch them.
    validate.setProcessChannelMode(QProcess::MergedChannels);
    validate.start(validator, {entry});
    ASSERT_TRUE(validate.waitForFinished(30000));
    EXPECT_EQ(validate.exitCode(), 0);
    EXPECT_EQ(validate.readAll().trimmed(), QByteArray()) << readFile(entry).toStdString();

    const QString userIcons = tree.home + QStringLiteral("/.local/share/icons/hicolor/");
    for (const int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
        SCOPED_TRACE(size);
        const std::optional<QString> found = lookUpIcon(QStringLiteral("mendra"), size);
        ASSERT_TRUE(found.has_value());
        // An icon of the same name in a system folder would also satisfy the lookup; the prefix
        // makes sure that the one found was installed for this user.
        EXPECT_TRUE(found->startsWith(userIcons)) << found->toStdString();
        EXPECT_EQ(pngSize(*found), QSize(size, size));
        // arg() replaces both places of %1, so size 48 reads 48x48/apps/mendra.png in the
        // installed copy, whose bytes the user's icon has to match.
        EXPECT_EQ(readFile(*found), readFile(AppLayout::themeIconsIn(tree.systemCopy())
                                             + QStringLiteral("/%1x%1/apps/mendra.png").arg(size)));
    }
}
