/*
 * Follows a series of images from its new folder to its manifest. create() makes a folder named
 * after the time, write() and fail() collect successes and failures, and finish() writes
 * MANIFEST.txt and returns the exit code. The tests read the files back from a temporary folder,
 * so they check the bytes on disk as well as the object's own lists.
 */
#include "probe/SnapshotOutput.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mendra;

namespace {

// A fixed time makes the folder name predictable: 05:06:07 and 89 ms end up as 050607-089, with
// the milliseconds padded to three digits.
const QDateTime now(QDate(2026, 3, 4), QTime(5, 6, 7, 89), Qt::UTC);

// A file that cannot be opened reads as empty, so comparing with non-empty bytes also proves that
// the file exists.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(SnapshotOutput, MakesAFreshFolderPerSeries)
{
    QTemporaryDir root;
    // Neither level of this path exists yet; create() has to make the parents as well.
    const QString parent = root.filePath(QStringLiteral("shots/run"));
    const auto first = SnapshotOutput::create(parent, now);
    ASSERT_TRUE(first) << first.error().toStdString();
    EXPECT_EQ((*first)->dir(), parent + QStringLiteral("/shots-20260304-050607-089"));
    EXPECT_TRUE(QDir((*first)->dir()).exists());

    // The same time gives the same folder name, and a folder that is already there is refused
    // instead of shared.
    const auto second = SnapshotOutput::create(parent, now);
    ASSERT_FALSE(second) << "the same millisecond";
    EXPECT_FALSE(second.error().isEmpty());
}

TEST(SnapshotOutput, WritesEachImageOnceAndRecordsWhatFailed)
{
    QTemporaryDir root;
    const auto out = SnapshotOutput::create(root.path(), now).value();
    EXPECT_EQ(out->manifest(), QStringLiteral("written 0\nfailed 0: \n"));

    out->write(QByteArray("png one"), QStringLiteral("home"), QStringLiteral("no data"));
    // A name already used is refused: the first bytes stay on disk, and the second attempt counts
    // as a failure.
    out->write(QByteArray("png two"), QStringLiteral("home"), QStringLiteral("no data"));
    // Without image data the third argument becomes the recorded reason.
    out->write(std::nullopt, QStringLiteral("week"), QStringLiteral("not rendered"));
    out->fail(QStringLiteral("settings"), QStringLiteral("window did not open"));

    EXPECT_EQ(contents(out->dir() + QStringLiteral("/home.png")), QByteArray("png one"));
    EXPECT_EQ(out->written(), QStringList{QStringLiteral("home")});
    ASSERT_EQ(out->failed().size(), 3);
    EXPECT_TRUE(out->failed()[0].startsWith(QStringLiteral("home: ")));
    EXPECT_GT(out->failed()[0].size(), QStringLiteral("home: ").size()) << "with the system's description";
    EXPECT_EQ(out->failed()[1], QStringLiteral("week: not rendered"));
    EXPECT_EQ(out->failed()[2], QStringLiteral("settings: window did not open"));
    EXPECT_EQ(out->manifest(), QStringLiteral("written 1\nfailed 3: ") + out->failed().join(QStringLiteral("; "))
                                   + QLatin1Char('\n'));

    // Any recorded failure makes the result 1, even though the manifest itself was written. The
    // text passed in follows the manifest on a line of its own.
    EXPECT_EQ(out->finish(QStringLiteral("size 800x600")), 1);
    EXPECT_EQ(contents(out->dir() + QStringLiteral("/MANIFEST.txt")),
              (out->manifest() + QStringLiteral("size 800x600\n")).toUtf8());
}

TEST(SnapshotOutput, FinishesCleanWhenNothingFailed)
{
    QTemporaryDir root;
    const auto out = SnapshotOutput::create(root.path(), now).value();
    // An empty text adds no line, not even a blank one.
    EXPECT_EQ(out->finish(QString()), 0);
    EXPECT_EQ(contents(out->dir() + QStringLiteral("/MANIFEST.txt")), QByteArray("written 0\nfailed 0: \n"));

    // A manifest that cannot be written makes the run fail.
    const auto gone = SnapshotOutput::create(root.filePath(QStringLiteral("other")), now).value();
    // With the folder gone the manifest has nowhere to go, so the result is 1 although no image
    // failed.
    ASSERT_TRUE(QDir(gone->dir()).removeRecursively());
    EXPECT_EQ(gone->finish(QString()), 1);
}
