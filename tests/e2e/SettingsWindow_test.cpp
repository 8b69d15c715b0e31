// The Settings window of the running program on a private X session, opened through mendra://settings and driven
// with the pointer and the keyboard as a user would (xdotool), its controls found through the accessibility bus.
// What it changes is read where it lands: the preference file, and the fix shortcut in a real text box.
#include "support/JsonFilePreferenceStore.h"
#include "support/KeyringProgramTest.h"
#include "support/LocalFixService.h"
#include "support/RigApps.h"
#include "support/RunningProgram.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

// Last: Xlib's macros would spoil the headers above.
#include "X11TestRig.h"

using namespace mendra;
using rig::RunningProgram;

namespace {

const QString misspelt = QStringLiteral("teh adress untill tomorow");

// One preference as the file holds it now.
QVariant preference(const QString& key)
{
    return rig::preferenceFile().value(key);
}

// Whether another client may grab Ctrl+Alt and the key: no program holds it as its shortcut.
bool controlAltIsFree(int key)
{
    return e2e::grabIsFree(key, ControlMask | Mod1Mask);
}

class SettingsWindow : public rig::KeyringProgramTest {
protected:
    void SetUp() override
    {
        KeyringProgramTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        // Each test starts from no preferences (the rig's configuration folder is its own).
        QFile::remove(JsonFilePreferenceStore::defaultPath());
        ASSERT_TRUE(service.ok()) << qPrintable(service.error());
        box = rig::App::start(QStringLiteral(MENDRA_BINARY_DIR "/tests/mendra_qt_text_fixture"),
                              {QStringLiteral("--text"), misspelt});
        ASSERT_TRUE(box);
        ASSERT_TRUE(program.start({}, {{QStringLiteral("MendraAPIBase"), service.baseURL().toString()}}))
            << qPrintable(program.log());

        // The desktop hands the URL to a second launch, which passes it to the running program.
        QProcess open;
        open.start(RunningProgram::path(), {QStringLiteral("mendra://settings")});
        ASSERT_TRUE(open.waitForFinished(15000));
        ASSERT_TRUE(program.waitForLog(QStringLiteral("window: settings shown"))) << qPrintable(program.log());
        ASSERT_FALSE(program.log().contains(QStringLiteral("settings did not load"))) << qPrintable(program.log());
        ASSERT_TRUE(rig::waitUntil([&] { return control("combo box", "Language:").has_value(); }))
            << "the window's controls never showed on the accessibility bus";
    }

    std::optional<rig::Control> control(const char* role, const QString& name)
    {
        return rig::findControl(program.pid(), QLatin1String(role), name);
    }

    // Waits for the control and clicks at `at` within it (its middle by default).
    bool click(const char* role, const QString& name, std::function<QPoint(const QRect&)> at = {})
    {
        std::optional<rig::Control> found;
        if (!rig::waitUntil([&] { return (found = control(role, name)).has_value(); }, 10000))
            return false;
        return rig::clickAt(at ? at(found->rect) : found->rect.center());
    }

    // Turns the mouse wheel over the window until the control lies wholly inside it.
    bool scrollTo(const char* role, const QString& name)
    {
        return rig::scrollIntoView(program.pid(), QStringLiteral("Corvane Settings"), QLatin1String(role), name);
    }

    mendra::testing::LocalFixService service{{}, {QStringLiteral("--plain-http")}};
    std::unique_ptr<rig::App> box;
    RunningProgram program;
};

} // namespace

TEST_F(SettingsWindow, TheLanguagePickerWritesTheLanguageAndFollowsAnotherProgramsWrite)
{
    ASSERT_TRUE(click("combo box", QStringLiteral("Language:")));
    ASSERT_TRUE(click("list item", QStringLiteral("Nederlands")));
    EXPECT_TRUE(rig::waitUntil([] { return preference(QStringLiteral("MendraLanguage")) == QStringLiteral("nl"); }))
        << qPrintable(preference(QStringLiteral("MendraLanguage")).toString());
    EXPECT_TRUE(rig::waitUntil([&] { return control("combo box", "Language:")->description == "Nederlands"; }));

    // Another process writes the preference file: the open picker moves to it.
    ASSERT_EQ(rig::runDefaults({QStringLiteral("write"), QStringLiteral("MendraLanguage"), QStringLiteral("de")}), 0);
    EXPECT_TRUE(rig::waitUntil([&] { return control("combo box", "Language:")->description == "Deutsch"; }))
        << qPrintable(control("combo box", "Language:")->description);
}

TEST_F(SettingsWindow, TheThirdStopOfTheFixLevelStoresThree)
{
    ASSERT_FALSE(preference(QStringLiteral("MendraFirstPass")) == 3);
    ASSERT_TRUE(click("slider", QStringLiteral("First tap"), [](const QRect& r) {
        return QPoint(r.right() - 4, r.center().y());
    }));
    EXPECT_TRUE(rig::waitUntil([] { return preference(QStringLiteral("MendraFirstPass")) == 3; }))
        << qPrintable(preference(QStringLiteral("MendraFirstPass")).toString());
    EXPECT_TRUE(rig::waitUntil([&] { return control("slider", "First tap")->description == "Rewrite for clarity"; }));

    // A title chooses its level too.
    ASSERT_TRUE(click("push button", QStringLiteral("Fix grammar too")));
    EXPECT_TRUE(rig::waitUntil([] { return preference(QStringLiteral("MendraFirstPass")) == 2; }));
}

TEST_F(SettingsWindow, ARecordedShortcutFiresTheFixAndTheOldOneIsLetGo)
{
    ASSERT_FALSE(controlAltIsFree(e2e::Keys::g)) << "the program holds Ctrl+Alt+G from the start";
    ASSERT_TRUE(click("push button", QStringLiteral("Shortcut:")));
    ASSERT_TRUE(rig::waitUntil([&] { return control("push button", "Shortcut:")->description == "Press your shortcut"; }))
        << qPrintable(control("push button", "Shortcut:")->description);
    ASSERT_TRUE(rig::pressKeys({QStringLiteral("ctrl+alt+k")}));

    const QVariantMap controlAltK{{"keyCode", qlonglong(40)}, {"modifiers", qlonglong(0x1800)}};
    EXPECT_TRUE(rig::waitUntil([&] { return preference(QStringLiteral("MendraShortcut.fixSelection")) == controlAltK; }))
        << qPrintable(program.log());
    EXPECT_TRUE(rig::waitUntil([&] { return control("push button", "Shortcut:")->description == "Ctrl+Alt+K"; }));
    EXPECT_TRUE(controlAltIsFree(e2e::Keys::g)) << "Ctrl+Alt+G was let go";
    EXPECT_FALSE(controlAltIsFree(e2e::Keys::k));

    // In a real text box: Ctrl+Alt+K fixes; Ctrl+Alt+G reaches the box and nothing else.
    ASSERT_TRUE(box->activate());
    ASSERT_TRUE(rig::waitUntil([&] { return rig::focusedText(box->pid()) == misspelt; }));
    ASSERT_TRUE(rig::pressKeys({QStringLiteral("ctrl+a")}));
    ASSERT_TRUE(rig::pressKeys({QStringLiteral("ctrl+alt+g")}));
    ASSERT_TRUE(rig::pressKeys({QStringLiteral("ctrl+alt+k")}));
    ASSERT_TRUE(program.waitForLog(QStringLiteral("fix trigger=hotkey outcome="), 1)) << qPrintable(program.log());
    EXPECT_EQ(program.log().count(QStringLiteral("fix trigger=")), 1) << qPrintable(program.log());
    EXPECT_EQ(service.requests(QStringLiteral("/v1/fix")).size(), 1u);
}

TEST_F(SettingsWindow, SwitchingMilestonesOnAsksTheNotificationServiceAndStaysOn)
{
    ASSERT_TRUE(scrollTo("check box", QStringLiteral("Milestone notifications"))) << "the form does not scroll";
    ASSERT_TRUE(click("check box", QStringLiteral("Milestone notifications")));
    EXPECT_TRUE(rig::waitUntil([] { return preference(QStringLiteral("MendraMilestoneNotifications")) == true; }));
    EXPECT_TRUE(program.waitForLog(QStringLiteral("milestone notifications permission granted="), 1))
        << qPrintable(program.log());
    EXPECT_TRUE(rig::waitUntil([&] { return control("check box", "Milestone notifications")->checked; }))
        << "whatever the answer, the switch stays on";
}
