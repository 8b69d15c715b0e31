// The running program follows what changes outside it, on a private X session: a preference written by a script
// with mendra-defaults, and the keyboard's model changed with setxkbmap. Each re-applies the trigger at once.
#include "support/KeyringProgramTest.h"
#include "support/LocalFixService.h"
#include "support/RigApps.h"
#include "support/RunningProgram.h"

#include <QJsonObject>

#include <gtest/gtest.h>

// Last: Xlib's macros would spoil the headers above.
#include "X11TestRig.h"

using namespace mendra;
using rig::RunningProgram;

namespace {

const QString misspelt = QStringLiteral("teh adress untill tomorow");
// The key below Escape, which the section trigger grabs on every keyboard family.
constexpr int sectionKey = 49;

int setxkbmap(const QStringList& arguments)
{
    return rig::runTool(QStringLiteral("setxkbmap"), arguments);
}

class OutsideChanges : public rig::RunningProgramTest {
protected:
    QString installed(const QString& keyCode) const
    {
        return QStringLiteral("key trigger: keyCode %1, trusted=true, tap=true").arg(keyCode);
    }
};

// A script pauses the program while a fix is on its way; the fix then ends and counts itself in the preference
// file, which keeps the script's value; the script's resume installs the trigger again.
TEST_F(OutsideChanges, AScriptPausesTheRunningProgramAndTheProgramsNextWriteKeepsIt)
{
    ASSERT_TRUE(rig::keyring->startKeyring()) << qPrintable(rig::keyring->unavailable());
    // Answered late enough for the script to run while the request is out.
    const QJsonObject fixed{{"fixed", "the address until tomorrow"}, {"changed", true}};
    mendra::testing::LocalFixService service({QJsonObject{{"path", "/v1/fix"}, {"delayMs", 4000}, {"body", fixed}}},
                                             {QStringLiteral("--plain-http")});
    ASSERT_TRUE(service.ok()) << qPrintable(service.error());
    auto box = rig::App::start(QStringLiteral(MENDRA_BINARY_DIR "/tests/mendra_qt_text_fixture"),
                               {QStringLiteral("--text"), misspelt, QStringLiteral("--focus"), QStringLiteral("title")});
    ASSERT_TRUE(box);
    RunningProgram program;
    ASSERT_TRUE(program.start({}, {{QStringLiteral("MendraAPIBase"), service.baseURL().toString()},
                                   {QStringLiteral("MendraTapTrigger"), QStringLiteral("section")},
                                   {QStringLiteral("MendraPaused"), false}}))
        << qPrintable(program.log());
    ASSERT_TRUE(program.waitForLog(installed(QStringLiteral("10")))) << qPrintable(program.log());
    EXPECT_FALSE(e2e::grabIsFree(sectionKey)) << "the trigger holds its key";

    ASSERT_TRUE(program.waitForLog(QStringLiteral("window: setup shown")));
    ASSERT_TRUE(box->activate());
    ASSERT_TRUE(rig::waitUntil([&] { return rig::focusedText(box->pid()) == misspelt; }));
    ASSERT_TRUE(rig::pressKeys({QStringLiteral("ctrl+a"), QStringLiteral("ctrl+alt+g")}));
    ASSERT_TRUE(rig::waitUntil([&] { return !service.requests(QStringLiteral("/v1/fix")).empty(); }, 10000))
        << qPrintable(program.log());

    ASSERT_EQ(rig::runDefaults({QStringLiteral("write"), QStringLiteral("MendraPaused"), QStringLiteral("--bool"),
                        QStringLiteral("true")}),
              0);
    EXPECT_TRUE(rig::waitUntil([] { return e2e::grabIsFree(sectionKey); }, 10000)) << "the trigger was not taken down";
    EXPECT_TRUE(program.waitForLog(QStringLiteral("preferences: changed by another process: MendraPaused")))
        << qPrintable(program.log());
    const QHash<QString, QVariant> beforeTheFix = rig::preferenceFile();

    ASSERT_TRUE(program.waitForLog(QStringLiteral("fix trigger=hotkey outcome=replaced"), 1))
        << qPrintable(program.log());
    const QHash<QString, QVariant> afterTheFix = rig::preferenceFile();
    QStringList written;
    for (auto it = afterTheFix.begin(); it != afterTheFix.end(); ++it)
        if (beforeTheFix.value(it.key()) != it.value())
            written.append(it.key());
    EXPECT_FALSE(written.isEmpty()) << "the fix counted itself in the file";
    EXPECT_EQ(afterTheFix.value(QStringLiteral("MendraPaused")), QVariant(true)) << written.join(u' ').toStdString();

    ASSERT_EQ(rig::runDefaults({QStringLiteral("write"), QStringLiteral("MendraPaused"), QStringLiteral("--bool"),
                        QStringLiteral("false")}),
              0);
    EXPECT_TRUE(program.waitForLog(installed(QStringLiteral("10")), 2)) << qPrintable(program.log());
    EXPECT_FALSE(e2e::grabIsFree(sectionKey));
}

// On X11 the keyboard's family comes from the model the server was given: another model is another section key.
TEST_F(OutsideChanges, TheSectionKeyFollowsTheKeyboardModel)
{
    RunningProgram program;
    ASSERT_TRUE(program.start({}, {{QStringLiteral("MendraTapTrigger"), QStringLiteral("section")},
                                   {QStringLiteral("MendraPaused"), false}}))
        << qPrintable(program.log());
    ASSERT_TRUE(program.waitForLog(installed(QStringLiteral("10")))) << qPrintable(program.log());

    ASSERT_EQ(setxkbmap({QStringLiteral("-model"), QStringLiteral("pc104")}), 0);
    EXPECT_TRUE(program.waitForLog(installed(QStringLiteral("50")))) << qPrintable(program.log());
    ASSERT_EQ(setxkbmap({QStringLiteral("-model"), QStringLiteral("pc105")}), 0);
    EXPECT_TRUE(program.waitForLog(installed(QStringLiteral("10")), 2)) << qPrintable(program.log());
}

} // namespace
