// The setup simulator replays three runs through the real setup flow against one real preference file in a
// temporary home folder, each a process of its own, and each transcript must match its golden copy.
// MENDRA_UPDATE_GOLDEN=1 rewrites the golden copies instead.
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

namespace {

const QString fixtures = QStringLiteral(MENDRA_FIXTURES_DIR "/setup-sim/");

struct SimRun {
    int exitCode = -1;
    QString out;
    QString err;
};

SimRun simulate(const QString& home, const QString& script, const QStringList& options = {})
{
    QProcess sim;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.remove(QStringLiteral("XDG_CONFIG_HOME"));
    sim.setProcessEnvironment(env);
    sim.start(QStringLiteral(MENDRA_BINARY_DIR "/tools/mendra-setup-sim"), options + QStringList{script});
    if (!sim.waitForFinished(60000))
        return {};
    return {sim.exitStatus() == QProcess::NormalExit ? sim.exitCode() : -1,
            QString::fromUtf8(sim.readAllStandardOutput()), QString::fromUtf8(sim.readAllStandardError())};
}

void expectGolden(const SimRun& run, const QString& name)
{
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    QFile golden(fixtures + name);
    if (qEnvironmentVariableIsSet("MENDRA_UPDATE_GOLDEN")) {
        ASSERT_TRUE(golden.open(QIODevice::WriteOnly | QIODevice::Truncate));
        golden.write(run.out.toUtf8());
        return;
    }
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << name.toStdString();
    EXPECT_EQ(run.out, QString::fromUtf8(golden.readAll())) << name.toStdString();
}

} // namespace

TEST(SetupSim, ThreeRunsOnOnePreferenceFile)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());

    expectGolden(simulate(home.path(), fixtures + QStringLiteral("first-run.txt")), QStringLiteral("first-run.golden"));
    // The runs share nothing but the file.
    QFile file(home.filePath(QStringLiteral(".config/mendra/preferences.json")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject stored = QJsonDocument::fromJson(file.readAll()).object();
    EXPECT_EQ(stored.value(QStringLiteral("MendraSetupStep")).toString(), "done");
    EXPECT_EQ(stored.value(QStringLiteral("MendraOnboarded")).toBool(), true);
    EXPECT_EQ(stored.value(QStringLiteral("MendraTriggerKeyCode")).toInt(), 61);

    expectGolden(simulate(home.path(), fixtures + QStringLiteral("resume.txt")), QStringLiteral("resume.golden"));
    // A new build after an update, with accessibility off: the switch is the session's, not the old build's, so
    // the gap is listed plainly, with no help card to flick the switch.
    expectGolden(simulate(home.path(), fixtures + QStringLiteral("access-lost.txt"), {QStringLiteral("--build"),
                                                                           QStringLiteral("build-2")}),
                 QStringLiteral("access-lost.golden"));
}

TEST(SetupSim, AnUnreadableLineStopsTheRun)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QFile script(home.filePath(QStringLiteral("bad.txt")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("0 launch\n2 primary\n1 poll\n");
    script.close();
    const SimRun run = simulate(home.path(), script.fileName());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.contains(QStringLiteral("line 3: cannot read \"1 poll\""))) << run.out.toStdString();
}
