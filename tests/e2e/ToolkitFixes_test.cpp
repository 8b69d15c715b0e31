// The program itself fixing text in the editors people write in, one of each toolkit: a selection, then the whole
// box from a caret. The text lands fixed, the user's clipboard is theirs afterwards, and the editor is still
// running: a call it cannot take must never cost a person their program and what they had not saved.
#include "e2e/UsersClipboard.h"
#include "support/KeyringProgramTest.h"
#include "support/LocalFixService.h"
#include "support/RigApps.h"
#include "support/RunningProgram.h"

#include <gtest/gtest.h>

#include <functional>

using namespace mendra;
using rig::RunningProgram;

namespace {

const QString typed = QStringLiteral("teh adress untill tomorow i beleive it");
const QString selectionFixed = QStringLiteral("teh adress untill tomorow I believe it");
const QString wholeFixed = QStringLiteral("the address until tomorrow I believe it");

struct Editor {
    const char* name;
    std::function<std::unique_ptr<rig::App>(const QString& text)> start;
};

void PrintTo(const Editor& editor, std::ostream* os)
{
    *os << editor.name;
}

const Editor editors[] = {
    {"GTK3", [](const QString& text) {
         return rig::App::startOnFile(QStringLiteral("mousepad"), {QStringLiteral("--disable-server")},
                                      QStringLiteral("note.txt"), text.toUtf8());
     }},
    {"GTK4", [](const QString& text) { return rig::App::startTextEditor(text); }},
    {"Qt5", [](const QString& text) { return rig::App::startFeatherPad(text); }},
    {"Qt6", [](const QString& text) {
         return rig::App::start(QStringLiteral(MENDRA_BINARY_DIR "/tests/mendra_qt_text_fixture"),
                                {QStringLiteral("--text"), text, QStringLiteral("--focus"), QStringLiteral("notes")});
     }},
    {"KDEFrameworks", [](const QString& text) { return rig::App::startKWrite(text); }},
    {"Chromium", [](const QString& text) { return rig::App::startChromium({text}); }},
    {"Firefox", [](const QString& text) { return rig::App::startFirefox({text}); }},
    {"LibreOfficeWriter", [](const QString& text) { return rig::App::startWriter(text); }},
};

class ToolkitFixes : public rig::KeyringProgramTest, public ::testing::WithParamInterface<Editor> {};

} // namespace

TEST_P(ToolkitFixes, ASelectionThenTheWholeBoxAreFixedAndTheEditorLivesOn)
{
    mendra::testing::LocalFixService service({}, {QStringLiteral("--plain-http")});
    ASSERT_TRUE(service.ok()) << qPrintable(service.error());
    auto editor = GetParam().start(typed);
    ASSERT_TRUE(editor);
    RunningProgram program;
    ASSERT_TRUE(program.start({QStringLiteral("--no-onboarding"), QStringLiteral("--no-move-check")},
                              {{QStringLiteral("MendraAPIBase"), service.baseURL().toString()},
                               {QStringLiteral("MendraTapTrigger"), QStringLiteral("off")}}))
        << qPrintable(program.log());
    ASSERT_TRUE(editor->activate());
    ASSERT_TRUE(rig::waitUntil([&] { return rig::focusedText(editor->pid()) == typed; }))
        << qPrintable(rig::focusedText(editor->pid()).value_or(QStringLiteral("(no focused box)")));
    e2e::UsersClipboard users;
    ASSERT_TRUE(users.own());

    const auto fix = [&](int count, const QString& expected) {
        ASSERT_TRUE(rig::pressKeys({QStringLiteral("ctrl+alt+g")}));
        ASSERT_TRUE(program.waitForLog(QStringLiteral("fix trigger=hotkey outcome="), count))
            << qPrintable(program.log());
        EXPECT_TRUE(rig::waitUntil([&] { return rig::focusedText(editor->pid()) == expected; }))
            << qPrintable(rig::focusedText(editor->pid()).value_or(QStringLiteral("(no focused box)"))) << "\n"
            << qPrintable(program.log());
        EXPECT_EQ(users.asOthersSeeIt(), users.held());
        const auto ended = editor->ended();
        ASSERT_FALSE(ended) << GetParam().name << " ended: " << qPrintable(*ended);
    };

    // The last three words, selected from the end.
    ASSERT_TRUE(rig::pressKeys({QStringLiteral("ctrl+End")}));
    ASSERT_TRUE(rig::pressKeys({QStringLiteral("ctrl+shift+Left")}, 3));
    fix(1, selectionFixed);
    ASSERT_FALSE(HasFatalFailure());
    // Only a caret, away from the fixed words (a tap at their end would ask a deeper fix of them): the whole box.
    ASSERT_TRUE(rig::pressKeys({QStringLiteral("Home")}));
    fix(2, wholeFixed);
    EXPECT_EQ(service.requests(QStringLiteral("/v1/fix")).size(), size_t(2));
}

INSTANTIATE_TEST_SUITE_P(Editors, ToolkitFixes, ::testing::ValuesIn(editors),
                         [](const ::testing::TestParamInfo<Editor>& info) { return std::string(info.param.name); });
