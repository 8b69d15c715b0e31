// The program itself on a private X session: a second launch, and a mendra:// URL opened by the desktop, reach
// the running program and leave no second one behind.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

namespace {

const QString program = QStringLiteral(MENDRA_BINARY_DIR "/Corvane/bin/mendra");
const QString sourceRoot = QDir::cleanPath(QStringLiteral(MENDRA_FIXTURES_DIR "/../.."));

bool waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        QTest::qWait(20);
    }
    return true;
}

// Processes that run this build's program now.
int runningCopies()
{
    int count = 0;
    const QString target = QFileInfo(program).canonicalFilePath();
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        pid.toInt(&number);
        if (!number)
            continue;
        const QString exe = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
        if (exe == target)
            ++count;
    }
    return count;
}

class SecondLaunch : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QFileInfo::exists(QStringLiteral("/run/systemd/journal/socket")))
            GTEST_SKIP() << "the program logs to journald here; this test reads its lines on standard error";
        first.setProcessChannelMode(QProcess::MergedChannels);
        first.start(program, {});
        ASSERT_TRUE(first.waitForStarted(5000));
        ASSERT_TRUE(waitUntil([&] { return output().contains(QStringLiteral("startup: location=")); }, 20000))
            << output().toStdString();
    }

    void TearDown() override
    {
        if (first.state() != QProcess::NotRunning) {
            first.terminate();
            if (!first.waitForFinished(5000))
                first.kill();
            first.waitForFinished(2000);
        }
    }

    QString output()
    {
        seen += QString::fromUtf8(first.readAll());
        return seen;
    }

    QProcess first;
    QString seen;
};

TEST_F(SecondLaunch, ASecondLaunchReopensTheFirstAndEnds)
{
    // Not onboarded: the reopen asks for setup, as the launch did.
    ASSERT_EQ(output().count(QStringLiteral("window: setup asked for")), 1);
    QProcess second;
    second.start(program, {});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(waitUntil([&] { return output().count(QStringLiteral("window: setup asked for")) == 2; }, 5000))
        << output().toStdString();
    EXPECT_EQ(output().count(QStringLiteral("startup: location=")), 1);
    EXPECT_EQ(runningCopies(), 1);
    EXPECT_EQ(first.state(), QProcess::Running);
}

TEST_F(SecondLaunch, TheDesktopOpensOwnURLsInTheRunningProgram)
{
    QProcess install;
    install.start(sourceRoot + QStringLiteral("/scripts/desktop-entry"), {program});
    ASSERT_TRUE(install.waitForFinished(20000));
    ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();
    const QString handler = QString::fromUtf8(
        [] {
            QProcess query;
            query.start(QStringLiteral("xdg-mime"), {"query", "default", "x-scheme-handler/mendra"});
            query.waitForFinished(10000);
            return query.readAllStandardOutput();
        }()).trimmed();
    ASSERT_EQ(handler, QStringLiteral("mendra.desktop"));

    for (const QString& url : {QStringLiteral("mendra://settings"), QStringLiteral("mendra://other"),
                               QStringLiteral("mendra://welcome")}) {
        SCOPED_TRACE(url.toStdString());
        QProcess open;
        open.start(QStringLiteral("xdg-open"), {url});
        ASSERT_TRUE(open.waitForFinished(15000));
        EXPECT_EQ(open.exitCode(), 0) << open.readAllStandardError().toStdString();
    }
    EXPECT_TRUE(waitUntil([&] { return output().contains(QStringLiteral("window: settings asked for")); }, 5000))
        << output().toStdString();
    EXPECT_TRUE(waitUntil([&] { return output().count(QStringLiteral("window: setup asked for")) == 2; }, 5000))
        << output().toStdString();
    // Every launch the desktop made has ended; only the first program runs.
    EXPECT_TRUE(waitUntil([] { return runningCopies() == 1; }, 5000)) << runningCopies();
    EXPECT_EQ(output().count(QStringLiteral("startup: location=")), 1);
    EXPECT_EQ(first.state(), QProcess::Running);
}

} // namespace
