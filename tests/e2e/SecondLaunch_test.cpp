// The program itself on a private X session: a second launch, and a mendra:// URL opened by the desktop, reach
// the running program and leave no second one behind.
#include "support/RigApps.h"
#include "support/RunningProgram.h"

#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

using mendra::rig::RunningProgram;

namespace {

const QString program = RunningProgram::path();
const QString sourceRoot = QDir::cleanPath(QStringLiteral(MENDRA_FIXTURES_DIR "/../.."));

class SecondLaunch : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const auto why = RunningProgram::logUnreadable())
            GTEST_SKIP() << qPrintable(*why);
        ASSERT_TRUE(first.start()) << qPrintable(first.log());
    }

    QString output() { return first.log(); }

    RunningProgram first;
};

TEST_F(SecondLaunch, ASecondLaunchReopensTheFirstAndEnds)
{
    // Not onboarded: the reopen asks for setup, as the launch did.
    // The start-up line comes before the window shows: wait for it.
    ASSERT_TRUE(first.waitForLog(QStringLiteral("window: setup shown"), 1)) << output().toStdString();
    QProcess second;
    second.start(program, {});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(first.waitForLog(QStringLiteral("window: setup shown"), 2)) << output().toStdString();
    EXPECT_EQ(output().count(QStringLiteral("startup: location=")), 1);
    EXPECT_EQ(RunningProgram::copies(), 1);
    EXPECT_TRUE(first.isRunning());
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
    EXPECT_TRUE(first.waitForLog(QStringLiteral("window: settings shown"), 1)) << output().toStdString();
    EXPECT_TRUE(first.waitForLog(QStringLiteral("window: setup shown"), 2)) << output().toStdString();
    // Every launch the desktop made has ended; only the first program runs.
    EXPECT_TRUE(mendra::rig::waitUntil([] { return RunningProgram::copies() == 1; }, 5000))
        << RunningProgram::copies();
    EXPECT_EQ(output().count(QStringLiteral("startup: location=")), 1);
    EXPECT_TRUE(first.isRunning());
}

} // namespace
