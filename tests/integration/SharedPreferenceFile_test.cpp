// One preference file written by several processes at once, each with a long-lived store whose memory goes
// stale: no write of one erases a write of another.
#include "support/JsonFilePreferenceStore.h"
#include "support/Logger.h"
#include "support/SelfLaunch.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

using namespace mendra;

namespace {

constexpr char fileVariable[] = "MENDRA_SHARED_PREFS_FILE";
constexpr char writerVariable[] = "MENDRA_SHARED_PREFS_WRITER";
constexpr char goVariable[] = "MENDRA_SHARED_PREFS_GO";
constexpr int writesEach = 150;

} // namespace

// Not a test of its own: one writer process of the test below. It waits for the go file, so that the writers
// run at the same time, then writes a key of its own per step and a counter of its own at every step.
TEST(SharedPreferenceFileWriter, DISABLED_WriteManyKeys)
{
    const QString path = qEnvironmentVariable(fileVariable);
    const QString writer = qEnvironmentVariable(writerVariable);
    const QString go = qEnvironmentVariable(goVariable);
    ASSERT_FALSE(path.isEmpty() || writer.isEmpty() || go.isEmpty());
    StderrLogSink sink;
    JsonFilePreferenceStore store(path, Logger(sink, LogCategory::app));
    const QDeadlineTimer deadline(60000);
    while (!QFileInfo::exists(go) && !deadline.hasExpired())
        QThread::msleep(2);
    ASSERT_TRUE(QFileInfo::exists(go));
    for (int i = 0; i < writesEach; ++i) {
        store.setInteger(writer + QStringLiteral(".") + QString::number(i), i);
        store.setInteger(writer + QStringLiteral(".counter"), i);
        ASSERT_TRUE(store.lastSaveSucceeded()) << i;
    }
}

TEST(SharedPreferenceFile, TwoProcessesWritingAtOnceLoseNoWrite)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mendra/preferences.json"));
    const QString go = dir.filePath(QStringLiteral("go"));
    const QStringList writers = {QStringLiteral("first"), QStringLiteral("second")};
    std::vector<std::unique_ptr<QProcess>> processes;
    for (const QString& writer : writers)
        processes.push_back(testsupport::startSelf(
            QStringLiteral("SharedPreferenceFileWriter.DISABLED_WriteManyKeys"),
            {{QString::fromLatin1(fileVariable), path}, {QString::fromLatin1(writerVariable), writer},
             {QString::fromLatin1(goVariable), go}}));
    QFile goFile(go);
    ASSERT_TRUE(goFile.open(QIODevice::WriteOnly));
    goFile.close();
    for (const auto& process : processes) {
        const testsupport::SelfRun run = testsupport::finishSelf(*process);
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    }

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto onDisk = JsonFilePreferenceStore::parse(file.readAll());
    ASSERT_TRUE(onDisk.has_value());
    for (const QString& writer : writers) {
        SCOPED_TRACE(writer.toStdString());
        QStringList missing;
        for (int i = 0; i < writesEach; ++i)
            if (onDisk->value(writer + QStringLiteral(".") + QString::number(i)) != QVariant(qlonglong(i)))
                missing.append(QString::number(i));
        EXPECT_TRUE(missing.isEmpty()) << "lost: " << missing.join(u' ').toStdString();
        EXPECT_EQ(onDisk->value(writer + QStringLiteral(".counter")), QVariant(qlonglong(writesEach - 1)));
    }
    EXPECT_EQ(onDisk->size(), 2 * (writesEach + 1));
}
