// A press over a selection far longer than any fix may send, in real editors of both toolkits (mousepad: GTK 3;
// KWrite: Qt): the program in front is not made to measure or read the selection it holds, so it goes on answering
// at once, keeps its text, and the fix ends saying how much may be selected.
#include "support/KeyringProgramTest.h"
#include "support/LocalFixService.h"
#include "support/RigApps.h"
#include "support/RunningProgram.h"

#include <QTemporaryDir>

#include <chrono>
#include <functional>

#include <gtest/gtest.h>

// Last: Xlib's macros would spoil the headers above.
#include "X11TestRig.h"

using namespace mendra;
using rig::RunningProgram;

namespace {

// About 200 KB of prose in lines, as a long document is.
QString longDocument()
{
    QString text;
    const QString line = QStringLiteral("I saw teh cat sit on the mat, and then it went out into the garden again.\n");
    while (text.size() < 200 * 1024)
        text += line;
    return text;
}

struct Editor {
    const char* name;
    std::function<std::unique_ptr<rig::App>(const QString& text, QTemporaryDir& files)> start;
};

class LongSelectionPress : public rig::KeyringProgramTest, public ::testing::WithParamInterface<Editor> {};

} // namespace

TEST_P(LongSelectionPress, TheEditorGoesOnAnsweringKeepsItsTextAndIsToldHowMuchToSelect)
{
    mendra::testing::LocalFixService service({}, {QStringLiteral("--plain-http")});
    ASSERT_TRUE(service.ok()) << qPrintable(service.error());
    const QString text = longDocument();
    QTemporaryDir files;
    auto box = GetParam().start(text, files);
    ASSERT_TRUE(box);
    RunningProgram program;
    ASSERT_TRUE(program.start({QStringLiteral("--no-onboarding"), QStringLiteral("--no-move-check")},
                              {{QStringLiteral("MendraAPIBase"), service.baseURL().toString()},
                               {QStringLiteral("MendraTapTrigger"), QStringLiteral("key")},
                               {QStringLiteral("MendraTriggerKeyCode"), 113},
                               {QStringLiteral("MendraTriggerMode"), QStringLiteral("press")}}))
        << qPrintable(program.log());
    ASSERT_TRUE(rig::waitUntil([] { return !e2e::grabIsFree(e2e::Keys::pause); })) << "Pause was never grabbed";
    ASSERT_TRUE(box->activate());
    ASSERT_TRUE(rig::waitUntil([&] { return rig::focusedText(box->pid()) == text; }, 60000))
        << "the editor never showed the document";
    ASSERT_TRUE(rig::pressKeys({QStringLiteral("ctrl+a")}));
    rig::waitUntil([] { return false; }, 500);

    e2e::XTestDriver keys;
    ASSERT_TRUE(keys.isOpen());
    keys.tap(e2e::Keys::pause, 60);
    ASSERT_TRUE(program.waitForLog(QStringLiteral("fix trigger=key outcome="), 1, 60000)) << qPrintable(program.log());
    EXPECT_TRUE(program.log().contains(QStringLiteral("fix trigger=key outcome=tooLong"))) << qPrintable(program.log());

    // Measuring the whole selection kept an editor busy for many seconds after the fix had ended; reading it now,
    // through a client of our own, is answered as it is before any press.
    const auto asked = std::chrono::steady_clock::now();
    EXPECT_EQ(rig::focusedText(box->pid()), text) << "the editor's text changed, or it did not answer";
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - asked);
    // The read itself moves 200 KB; the frozen editor took 13 s and more.
    EXPECT_LT(waited.count(), 10000) << "the editor was still busy after the press";
    EXPECT_EQ(box->ended(), std::nullopt);
    EXPECT_TRUE(service.requests(QStringLiteral("/v1/fix")).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Editors, LongSelectionPress,
    ::testing::Values(Editor{"mousepad",
                             [](const QString& text, QTemporaryDir& files) {
                                 return rig::App::start(
                                     QStringLiteral("mousepad"),
                                     {QStringLiteral("--disable-server"),
                                      rig::writeFile(files, QStringLiteral("long.txt"), text.toUtf8())});
                             }},
                      Editor{"kwrite",
                             [](const QString& text, QTemporaryDir&) { return rig::App::startKWrite(text); }}),
    [](const ::testing::TestParamInfo<Editor>& info) { return std::string(info.param.name); });
