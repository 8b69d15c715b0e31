#include "session/LinuxRunningApplications.h"

#include "capture/IgnoredWrites.h"
#include "session/FrontApplication.h"

#include "support/QtPrinters.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mendra;

namespace {

class LinuxRunningApplicationsTest : public ::testing::Test {
protected:
    // A process table of its own: <root>/<pid>/exe pointing at `target`.
    void process(qint32 pid, const QString& target)
    {
        const QString folder = root.filePath(QString::number(pid));
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(QFile::link(target, folder + QStringLiteral("/exe")));
    }

    // The process's stat file, with the name of a program whose name holds spaces and parentheses.
    void started(qint32 pid, qint64 ticks)
    {
        QFile stat(root.filePath(QString::number(pid) + QStringLiteral("/stat")));
        ASSERT_TRUE(stat.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QByteArrayList fields{QByteArray::number(pid), "(Web Content (x))", "S"};
        for (int field = 4; field <= 21; ++field)
            fields.append("0");
        fields.append(QByteArray::number(ticks));
        fields.append("123");
        stat.write(fields.join(' ') + '\n');
    }

    QTemporaryDir root;
    FrontApplication noFront{nullptr};
};

} // namespace

TEST_F(LinuxRunningApplicationsTest, ExecutableFolderOfAProcessEvenWhenItsFileWasReplaced)
{
    process(100, QStringLiteral("/opt/Slack/slack"));
    process(200, QStringLiteral("/opt/Some App/bin/app (deleted)"));
    ASSERT_TRUE(QDir().mkpath(root.filePath(QStringLiteral("300")))); // a process whose link cannot be read
    LinuxRunningApplications apps(nullptr, noFront, root.path());

    EXPECT_EQ(apps.application(100), (RunningApplication{100, std::nullopt, QStringLiteral("/opt/Slack")}));
    EXPECT_EQ(apps.application(200)->executableFolder, QStringLiteral("/opt/Some App/bin"));
    EXPECT_EQ(apps.application(300), (RunningApplication{300, std::nullopt, std::nullopt}));
    EXPECT_EQ(apps.application(400), std::nullopt); // no such process
    EXPECT_EQ(apps.application(0), std::nullopt);
    EXPECT_EQ(apps.application(-100), std::nullopt);
    EXPECT_EQ(apps.frontmost(), std::nullopt);
}

TEST_F(LinuxRunningApplicationsTest, ThisProcessInTheRealProcessTable)
{
    LinuxRunningApplications apps(nullptr, noFront);
    const auto self = apps.application(qint32(QCoreApplication::applicationPid()));
    ASSERT_TRUE(self);
    EXPECT_EQ(self->executableFolder, QCoreApplication::applicationDirPath());
    EXPECT_TRUE(LinuxRunningApplications::startTime(QStringLiteral("/proc/%1").arg(QCoreApplication::applicationPid())));
}

// A program's boxes ignore writes when its toolkit is known to or the program was seen doing it; a process whose
// toolkit cannot be told is taken to take writes.
TEST_F(LinuxRunningApplicationsTest, WhetherAProgramsBoxesIgnoreWritesComesFromItsToolkit)
{
    process(100, QStringLiteral("/usr/lib/firefox-esr/firefox-esr"));
    process(200, QStringLiteral("/usr/bin/kwrite"));
    process(400, QStringLiteral("/usr/bin/unknown"));
    QHash<qint32, QString> toolkits{{100, QStringLiteral("Gecko")}, {200, QStringLiteral("Qt")}};
    int asked = 0;
    auto ignored = std::make_shared<IgnoredWrites>();
    // Without a display no window names a class: the program is its toolkit alone.
    ignored->remember({QStringLiteral("Qt"), std::nullopt});
    LinuxRunningApplications apps(nullptr, noFront, root.path(),
                                  {[&](qint32 pid) -> std::optional<QString> {
                                       ++asked;
                                       if (!toolkits.contains(pid))
                                           return std::nullopt;
                                       return toolkits.value(pid);
                                   },
                                   ignored});
    EXPECT_TRUE(apps.application(100)->ignoresTextWrites);
    EXPECT_TRUE(apps.application(200)->ignoresTextWrites);
    EXPECT_FALSE(apps.application(400)->ignoresTextWrites);

    // A process is asked its toolkit once; another process that got the same number is asked again.
    started(200, 5000);
    asked = 0;
    apps.application(200);
    apps.application(200);
    EXPECT_EQ(asked, 1);
    started(200, 7000);
    toolkits.insert(200, QStringLiteral("GTK"));
    EXPECT_FALSE(apps.application(200)->ignoresTextWrites);
    EXPECT_EQ(asked, 2);

    LinuxRunningApplications unknowing(nullptr, noFront, root.path());
    EXPECT_FALSE(unknowing.application(100)->ignoresTextWrites);
}
