// A press of the shortcut in a terminal while it runs a job. A terminal takes Ctrl+C as an interrupt for its job,
// so the fix must decline before any key goes out: the job finishes as if nothing had been pressed, the terminal
// is still running, and the pill says that nothing changed.
#include "support/KeyringProgramTest.h"
#include "support/LocalFixService.h"
#include "support/RigApps.h"
#include "support/RunningProgram.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mendra;
using rig::RunningProgram;

namespace {

struct Terminal {
    const char* name;
    QString program;
    QStringList beforeCommand; // its switches up to the command it runs
};

void PrintTo(const Terminal& terminal, std::ostream* os)
{
    *os << terminal.name;
}

const Terminal terminals[] = {
    {"xterm", QStringLiteral("xterm"), {QStringLiteral("-e")}},       // not on the accessibility bus
    {"Konsole", QStringLiteral("konsole"), {QStringLiteral("-e")}}, // on the bus, its view a terminal
};

class TerminalJobs : public rig::KeyringProgramTest, public ::testing::WithParamInterface<Terminal> {};

} // namespace

TEST_P(TerminalJobs, APressLeavesTheRunningJobAlone)
{
    mendra::testing::LocalFixService service({}, {QStringLiteral("--plain-http")});
    ASSERT_TRUE(service.ok()) << qPrintable(service.error());
    RunningProgram program;
    ASSERT_TRUE(program.start({QStringLiteral("--no-onboarding"), QStringLiteral("--no-move-check")},
                              {{QStringLiteral("MendraAPIBase"), service.baseURL().toString()},
                               {QStringLiteral("MendraTapTrigger"), QStringLiteral("off")}}))
        << qPrintable(program.log());

    // A home of the terminal's own, with the job's file in it. After its work the job stays, and the terminal
    // with it: an interrupted job would end the terminal too.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString done = home.filePath(QStringLiteral("done"));
    const QString job = QStringLiteral("sleep 8; echo done > '%1'; exec sleep 600").arg(done);
    QStringList environment{QStringLiteral("HOME=") + home.path()};
    for (const char* folder : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"})
        environment << QString::fromLatin1(folder) + QLatin1Char('=') + home.filePath(QString::fromLatin1(folder).toLower());
    const Terminal& terminal = GetParam();
    auto app = rig::App::start(terminal.program,
                               terminal.beforeCommand + QStringList{QStringLiteral("sh"), QStringLiteral("-c"), job},
                               environment);
    ASSERT_TRUE(app);
    ASSERT_TRUE(app->activate());

    ASSERT_TRUE(rig::pressKeys({QStringLiteral("ctrl+alt+g")}));
    ASSERT_TRUE(program.waitForLog(QStringLiteral("fix trigger=hotkey outcome="))) << qPrintable(program.log());
    // The press came while the job ran.
    ASSERT_FALSE(QFile::exists(done)) << "the job ended before the press: give it longer";
    EXPECT_TRUE(program.log().contains(QStringLiteral("fix trigger=hotkey outcome=selectionUnverifiable")))
        << qPrintable(program.log());
    EXPECT_TRUE(service.requests(QStringLiteral("/v1/fix")).empty());

    EXPECT_TRUE(rig::waitUntil([&] { return QFile::exists(done) || app->ended(); }, 20000));
    QFile written(done);
    EXPECT_TRUE(written.open(QIODevice::ReadOnly)) << terminal.name << ": the job did not finish";
    EXPECT_EQ(written.readAll(), "done\n");
    const auto ended = app->ended();
    EXPECT_FALSE(ended) << terminal.name << " ended: " << qPrintable(ended.value_or(QString()));
}

INSTANTIATE_TEST_SUITE_P(Terminals, TerminalJobs, ::testing::ValuesIn(terminals),
                         [](const ::testing::TestParamInfo<Terminal>& info) { return std::string(info.param.name); });
