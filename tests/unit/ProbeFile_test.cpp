/*
 * Checks how a probe report is named, encoded and saved, using real files in a fresh temporary
 * folder. Most tests call ProbeFile::write with the same sample report and one fixed time, so the
 * file name is known beforehand, and then look at the folder's entries, permission bits and bytes.
 * A writer function passed as the last argument takes the place of the system's write, which lets
 * a test cut a save short or make it fail. The locale, the file-creation mask and the signal
 * handler belong to the whole process, so the tests that change them put them back.
 */
#include "probe/ProbeFile.h"
#include "support/ProbeReportValidator.h"
#include "support/ProbeReports.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

using namespace mendra;
using namespace mendra::testing;

namespace {

const QDateTime when(QDate(2026, 12, 15), QTime(4, 38, 12, 123), Qt::UTC);
const QString fileName = QStringLiteral("probe-20261215T043812.123Z.json");

mode_t modeOf(const QString& path)
{
    // lstat describes the entry itself and not the target of a link. A failed call gives 0, which
    // equals neither 0700 nor 0600, so a missing entry fails the comparison.
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return st.st_mode & 07777;
}

// Every entry of `folder`, hidden ones included.
QStringList entries(const QString& folder)
{
    // System adds broken links, sockets and the like, so a leftover of those kinds also makes the
    // list differ from the expected names.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Applies a file-creation mask for the life of the object.
class Umask {
public:
    // umask returns the mask it replaces, and the destructor needs that to undo the change.
    explicit Umask(mode_t mask) : old_(::umask(mask)) {}
    ~Umask() { ::umask(old_); }

private:
    mode_t old_;
};

struct ProbeFolder {
    QTemporaryDir root;
    // Uses root, so it must stay declared after it. Neither mendra nor probe exists yet, which
    // leaves both for the save to create.
    QString folder = root.filePath(QStringLiteral("mendra/probe"));
};

} // namespace

TEST(ProbeFile, NamesAReportByItsUtcMillisecondWhateverTheLocaleAndZone)
{
    EXPECT_EQ(ProbeFile::name(when), fileName);
    const QLocale before;
    // Arabic for Egypt writes numbers with its own digits, so a name formatted through the default
    // locale would no longer match.
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
    // The same instant reads 10:08:12 in Kolkata and 23:38:12 on 14 December at five hours behind
    // UTC, so a name that skipped the conversion to UTC would get the hour or even the date wrong.
    EXPECT_EQ(ProbeFile::name(when.toTimeZone(QTimeZone(QByteArrayLiteral("Asia/Kolkata")))), fileName);
    EXPECT_EQ(ProbeFile::name(when.toOffsetFromUtc(-5 * 3600)), fileName);
    QLocale::setDefault(before);
}

TEST(ProbeFile, TheDefaultFolderIsUnderTheDataFolder)
{
    const QByteArray old = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", "/home/USER/.local/share");
    EXPECT_EQ(ProbeFile::defaultDirectory(), QStringLiteral("/home/USER/.local/share/mendra/probe"));
    qputenv("XDG_DATA_HOME", old);
}

TEST(ProbeFile, SavesTheWholeReportPrivatelyUnderAnyMask)
{
    ProbeFolder f;
    ASSERT_TRUE(f.root.isValid());
    Result<QString, ProbeFileError> saved = QString();
    {
        // 0277 takes away the owner's write bit and all bits of group and others: a folder made
        // with 0700 would end as 0500 and a file made with 0600 as 0400. The modes expected below
        // therefore cannot come from the creation call alone.
        const Umask mask(0277);
        saved = ProbeFile::write(fullProbeReport(), f.folder, when);
    }
    ASSERT_TRUE(saved) << caseName(saved.error()).toStdString();
    EXPECT_EQ(saved.value(), f.folder + QLatin1Char('/') + fileName);
    EXPECT_EQ(modeOf(f.folder), 0700u);
    EXPECT_EQ(modeOf(f.root.filePath(QStringLiteral("mendra"))), 0700u) << "a folder made on the way";
    EXPECT_EQ(modeOf(saved.value()), 0600u);
    EXPECT_EQ(entries(f.folder), QStringList{fileName});
    const QByteArray bytes = contents(saved.value());
    EXPECT_EQ(bytes, ProbeFile::encode(fullProbeReport()));
    EXPECT_EQ(probeReportProblems(bytes), QStringList());
}

TEST(ProbeFile, NeverWritesOverAReportAndLeavesNoTemporaryFile)
{
    ProbeFolder f;
    ASSERT_TRUE(ProbeFile::write(fullProbeReport(), f.folder, when));
    const QByteArray first = contents(f.folder + QLatin1Char('/') + fileName);

    // Same time, so the same name, but different content: an overwrite would show in the bytes.
    const auto again = ProbeFile::write(ProbeReport(ProbeStatus::abortedKeysHeld, std::nullopt), f.folder, when);
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error(), ProbeFileError::fileExists);
    EXPECT_EQ(contents(f.folder + QLatin1Char('/') + fileName), first);
    EXPECT_EQ(entries(f.folder), QStringList{fileName});
}

TEST(ProbeFile, WritesThroughPartialWritesAndGivesUpWholeOnAFailedOne)
{
    struct Case {
        const char* name;
        ProbeFile::Writer writer;
        bool saved;
    };
    // Shared by the writers that count their calls, and set to zero before each case.
    int calls = 0;
    // Hands on at most three bytes a call, so the save has to continue from where the previous
    // call stopped.
    const auto threeAtATime = [](int fd, const char* data, qint64 size) {
        return qint64(::write(fd, data, size_t(std::min<qint64>(size, 3))));
    };
    const Case cases[] = {
        {"three bytes a call", threeAtATime, true},
        {"nothing written", [](int, const char*, qint64) { return qint64(0); }, false},
        {"an error after some bytes",
         [&calls, threeAtATime](int fd, const char* data, qint64 size) {
             // Two calls write up to three bytes each, then the third fails, so a partly written
             // file exists that the save must remove.
             if (++calls > 2) {
                 errno = EIO;
                 return qint64(-1);
             }
             return threeAtATime(fd, data, size);
         },
         false},
        // A signal that interrupts a write does not lose the report.
        {"interrupted twice, then written",
         ProbeFile::retryingInterrupted([&calls](int fd, const char* data, qint64 size) {
             // Calls 1 and 2 are interrupted and call 3 writes. The retry happens inside the
             // wrapper, so the save sees one successful write.
             if (++calls <= 2) {
                 errno = EINTR;
                 return qint64(-1);
             }
             return qint64(::write(fd, data, size_t(size)));
         }),
         true},
        {"an error that is no interruption",
         ProbeFile::retryingInterrupted([](int, const char*, qint64) {
             // The wrapper repeats a call only for EINTR. This error is passed on and ends the
             // save.
             errno = ENOSPC;
             return qint64(-1);
         }),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls = 0;
        ProbeFolder f;
        const auto saved = ProbeFile::write(fullProbeReport(), f.folder, when, c.writer);
        if (c.saved) {
            ASSERT_TRUE(saved);
            EXPECT_EQ(contents(saved.value()), ProbeFile::encode(fullProbeReport()));
            EXPECT_EQ(entries(f.folder), QStringList{fileName});
        } else {
            ASSERT_FALSE(saved);
            EXPECT_EQ(saved.error(), ProbeFileError::unknown);
            EXPECT_EQ(entries(f.folder), QStringList()) << "no report and no temporary file";
        }
    }
}

TEST(ProbeFile, TheDefaultWriterRidesOutSignals)
{
    // A full pipe makes the write block; signals without restart arrive meanwhile, each of which makes a plain
    // write fail with EINTR; then the pipe is drained and the byte goes through.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    // Without blocking, the loop below stops with EAGAIN once the pipe is full. Blocking is turned
    // on again afterwards, or the write under test would fail at once instead of waiting.
    ASSERT_EQ(::fcntl(fds[1], F_SETFL, O_NONBLOCK), 0);
    const QByteArray chunk(4096, 'x');
    while (::write(fds[1], chunk.constData(), size_t(chunk.size())) > 0) {
    }
    ASSERT_EQ(errno, EAGAIN);
    ASSERT_EQ(::fcntl(fds[1], F_SETFL, 0), 0);

    // Static because a lambda can become a plain signal handler only when it captures nothing.
    static std::atomic<int> delivered{0};
    delivered = 0;
    struct sigaction action {};
    action.sa_handler = [](int) { ++delivered; };
    struct sigaction old {};
    ASSERT_EQ(::sigaction(SIGUSR1, &action, &old), 0); // no SA_RESTART
    const pthread_t writer = ::pthread_self();
    // The signals go to the writing thread by name, since one sent to the process could be handled
    // by this helper thread and interrupt nothing.
    std::thread signaller([writer, fd = fds[0]] {
        // One signal at a time, each delivered before the next: pending signals of one kind would merge.
        for (int i = 1; i <= 20; ++i) {
            ::pthread_kill(writer, SIGUSR1);
            while (delivered.load() < i)
                ::usleep(1000);
        }
        char buffer[65536];
        while (::read(fd, buffer, sizeof buffer) > 0) {
        }
    });
    const qint64 written = ProbeFile::writeUninterrupted(fds[1], "y", 1);
    // Kept now because the calls that follow may change errno.
    const int error = errno;
    ::close(fds[1]);
    // The helper reads until end of file, which it sees only after fds[1] is closed. Joining
    // before that close would wait forever.
    signaller.join();
    ::close(fds[0]);
    ::sigaction(SIGUSR1, &old, nullptr);
    EXPECT_EQ(written, 1) << "errno " << error;
    EXPECT_EQ(delivered.load(), 20);
}

TEST(ProbeFile, RefusesAnythingButAFolderInTheFoldersPlace)
{
    {
        ProbeFolder f;
        ASSERT_TRUE(QDir().mkpath(f.root.filePath(QStringLiteral("mendra"))));
        QFile file(f.folder);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        const auto saved = ProbeFile::write(fullProbeReport(), f.folder, when);
        ASSERT_FALSE(saved);
        EXPECT_EQ(saved.error(), ProbeFileError::folderNotCreated);
    }
    {
        ProbeFolder f;
        const QString elsewhere = f.root.filePath(QStringLiteral("elsewhere"));
        ASSERT_TRUE(QDir().mkpath(elsewhere));
        ASSERT_TRUE(QDir().mkpath(f.root.filePath(QStringLiteral("mendra"))));
        // The target is a real, writable folder, so the save can refuse it only by looking at the
        // link itself.
        ASSERT_TRUE(QFile::link(elsewhere, f.folder));
        const auto saved = ProbeFile::write(fullProbeReport(), f.folder, when);
        ASSERT_FALSE(saved);
        EXPECT_EQ(saved.error(), ProbeFileError::invalidFileName);
        EXPECT_EQ(entries(elsewhere), QStringList()) << "nothing written through the link";
    }
}

TEST(ProbeFile, MakesAnExistingFolderPrivateAgain)
{
    ProbeFolder f;
    ASSERT_TRUE(QDir().mkpath(f.folder));
    // Open to group and others, so the save has to tighten a folder it did not create.
    ASSERT_EQ(::chmod(QFile::encodeName(f.folder).constData(), 0755), 0);
    ASSERT_TRUE(ProbeFile::write(fullProbeReport(), f.folder, when));
    EXPECT_EQ(modeOf(f.folder), 0700u);
}
