// The program's status menu as a desktop's tray host sees it: the test owns the session's
// org.kde.StatusNotifierWatcher before the program starts, so the program's tray icon registers with it as a
// StatusNotifierItem; the menu is read and its rows chosen over com.canonical.dbusmenu, and what they did is read
// where the user would see it: the preference file, the program's log, real text boxes.
#include "support/JsonFilePreferenceStore.h"
#include "support/RigApps.h"
#include "support/RunningProgram.h"
#include "support/TrayHost.h"

#include "fix/Settings.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mendra;
using rig::DBusMenuNode;
using rig::RunningProgram;
using rig::TrayHost;

namespace {

// The preferences as the program last wrote them.
QVariant stored(const QString& key)
{
    StderrLogSink sink;
    const JsonFilePreferenceStore store(JsonFilePreferenceStore::defaultPath(), Logger(sink, LogCategory::app));
    return store.object(key);
}

QStringList dictionary()
{
    return stored(MendraSettings::keepWordsKey).toStringList();
}

// The "Keep mine" card, where the answers of "Add Selected Word" show, is on screen.
bool cardShown()
{
    const auto found = rig::xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                     QStringLiteral("^Corvane keep mine$")});
    return found && !found->isEmpty();
}

class StatusMenuOnTheRig : public rig::RunningProgramTest {
protected:
    void SetUp() override
    {
        RunningProgramTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        QString whyNot;
        ASSERT_TRUE(host.start(&whyNot)) << qPrintable(whyNot);
        // No fixing service: a fix ends at once as not configured, which is enough to see that one ran.
        ASSERT_TRUE(program.start()) << qPrintable(program.log());
        ASSERT_TRUE(rig::waitUntil([&] { return !host.items().isEmpty() && host.layout().has_value(); }))
            << "the program's tray icon did not register with the tray host\n"
            << qPrintable(program.log());
    }

    // The row of that label; a failed test when there is none.
    DBusMenuNode row(const QString& label)
    {
        const auto menu = host.layout();
        if (!menu)
            return {};
        const auto found = menu->find(label);
        EXPECT_TRUE(found) << qPrintable(label) << " is not in the menu: "
                           << qPrintable(menu->visibleLabels().join(QStringLiteral(" | ")));
        return found.value_or(DBusMenuNode{});
    }
    bool choose(const QString& label) { return host.click(row(label).id); }

    // The menu the program pops up itself is on screen. Its keys show in the host's menu before it is mapped, and
    // only once mapped does it hold the keyboard: a key pressed earlier goes to whatever window has the focus.
    bool ownMenuShown()
    {
        const auto windows = rig::xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                           QStringLiteral("--pid"), QString::number(program.pid())});
        if (!windows)
            return false;
        for (const QString& window : windows->split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            // A popup goes around the window manager; the program's other windows do not.
            QProcess info;
            info.start(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window});
            if (info.waitForFinished(5000) && info.readAllStandardOutput().contains("Override Redirect State: yes"))
                return true;
        }
        return false;
    }

    // mousepad with `text` in front, all of it selected.
    std::unique_ptr<rig::App> mousepadWith(const QString& text)
    {
        QFile file(files.filePath(QStringLiteral("note.txt")));
        if (!file.open(QIODevice::WriteOnly))
            return nullptr;
        file.write(text.toUtf8());
        file.close();
        auto app = rig::App::start(QStringLiteral("mousepad"), {QStringLiteral("--disable-server"), file.fileName()});
        if (!app || !frontWithSelection(*app, text))
            return nullptr;
        return app;
    }
    // Brings `app` to the front with its box showing `text`, and selects it all.
    bool frontWithSelection(rig::App& app, const QString& text)
    {
        // The setup window of a first launch may come up meanwhile: the box goes back to the front until it holds.
        return rig::waitUntil([&] {
            return app.activate() && rig::focusedText(app.pid()) == text && rig::pressKeys({QStringLiteral("ctrl+a")});
        });
    }

    QTemporaryDir files;
    TrayHost host;
    RunningProgram program;
};

TEST_F(StatusMenuOnTheRig, TheHostReadsEveryRow)
{
    ASSERT_TRUE(host.aboutToShow());
    const auto menu = host.layout();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->visibleLabels(),
              (QStringList{"Open Corvane", "Pause", "-", "Fix Selection", "Add Selected Word to Dictionary", "-",
                           "Language", "This week: 0 fixes", "-", "Settings...", "Start Corvane when you log in",
                           "Accessibility Permission...", "-", "Quit Corvane"}));
    // The fix shortcut works everywhere, so the host shows it as the desktop names keys; Ctrl+, and Ctrl+Q act
    // only in the menu the program draws, so the host's own menu goes without them.
    EXPECT_EQ(row(QStringLiteral("Fix Selection")).shortcut(), (QStringList{"Control", "Alt", "G"}));
    EXPECT_TRUE(row(QStringLiteral("Settings...")).shortcut().isEmpty());
    EXPECT_TRUE(row(QStringLiteral("Quit Corvane")).shortcut().isEmpty());
    EXPECT_TRUE(row(QStringLiteral("Pause")).shortcut().isEmpty());

    const DBusMenuNode languages = row(QStringLiteral("Language"));
    EXPECT_EQ(languages.properties.value(QStringLiteral("children-display")).toString(), QStringLiteral("submenu"));
    EXPECT_EQ(languages.visibleLabels(), (QStringList{"Auto-detect", "-", "English", "Nederlands", "Deutsch",
                                                      "Español", "Français", "Italiano", "Português"}));
    EXPECT_EQ(row(QStringLiteral("Auto-detect")).toggleType(), QStringLiteral("checkmark"));
    EXPECT_EQ(row(QStringLiteral("Auto-detect")).toggleState(), 1);
    EXPECT_EQ(row(QStringLiteral("English")).toggleState(), 0);
    EXPECT_EQ(row(QStringLiteral("Start Corvane when you log in")).toggleState(), 1);
    // The hidden rows are there, hidden: the device key's line is also never a choice.
    const DBusMenuNode keyProblem = row(QStringLiteral("Can't save your device key"));
    EXPECT_FALSE(keyProblem.visible());
    EXPECT_FALSE(keyProblem.enabled());

    // A language chosen in the menu is stored, and its mark moves, without the host asking first.
    ASSERT_TRUE(choose(QStringLiteral("Deutsch")));
    ASSERT_TRUE(rig::waitUntil([] { return stored(MendraSettings::languageKey) == QStringLiteral("de"); }));
    EXPECT_TRUE(rig::waitUntil([&] { return row(QStringLiteral("Deutsch")).toggleState() == 1; }));
    EXPECT_EQ(row(QStringLiteral("Auto-detect")).toggleState(), 0);
}

// A click on the icon opens the program's own menu, where Ctrl+, and Ctrl+Q act: there they are shown, and they
// work; once that menu is closed, the host's menu is without them again.
TEST_F(StatusMenuOnTheRig, TheProgramsOwnMenuShowsTheKeysThatActInIt)
{
    ASSERT_TRUE(host.activate(200, 10));
    const QStringList quitKeys{"Control", "Q"};
    EXPECT_TRUE(rig::waitUntil([&] { return row(QStringLiteral("Quit Corvane")).shortcut() == quitKeys; }))
        << qPrintable(program.log());
    EXPECT_EQ(row(QStringLiteral("Settings...")).shortcut(), (QStringList{"Control", ","}));
    ASSERT_TRUE(rig::waitUntil([&] { return ownMenuShown(); })) << "the program's own menu was not shown";
    // Mapped, the menu takes the keyboard a moment later: Escape is pressed again until the menu has closed.
    EXPECT_TRUE(rig::waitUntil([&] {
        return rig::pressKeys({QStringLiteral("Escape")})
               && rig::waitUntil([&] { return row(QStringLiteral("Quit Corvane")).shortcut().isEmpty(); }, 1500);
    }));

    ASSERT_TRUE(host.activate(200, 10));
    ASSERT_TRUE(rig::waitUntil([&] { return !row(QStringLiteral("Settings...")).shortcut().isEmpty(); }));
    ASSERT_TRUE(rig::waitUntil([&] { return ownMenuShown(); })) << "the program's own menu was not shown";
    ASSERT_TRUE(rig::pressKeys({QStringLiteral("ctrl+comma")}));
    EXPECT_TRUE(program.waitForLog(QStringLiteral("window: settings shown"))) << qPrintable(program.log());
}

TEST_F(StatusMenuOnTheRig, PauseStopsTheShortcutFromFixing)
{
    auto box = mousepadWith(QStringLiteral("teh adress"));
    ASSERT_TRUE(box);
    // The shortcut fixes while not paused.
    ASSERT_TRUE(rig::pressKeys({QStringLiteral("ctrl+alt+g")}));
    ASSERT_TRUE(program.waitForLog(QStringLiteral("fix trigger=hotkey"))) << qPrintable(program.log());

    ASSERT_TRUE(choose(QStringLiteral("Pause")));
    ASSERT_TRUE(rig::waitUntil([] { return stored(MendraSettings::pausedKey) == true; }));
    // The row reads "Resume" at once, for hosts that show the menu without asking first.
    EXPECT_TRUE(rig::waitUntil([&] { return host.layout() && host.layout()->find(QStringLiteral("Resume")); }));

    ASSERT_TRUE(frontWithSelection(*box, QStringLiteral("teh adress")));
    ASSERT_TRUE(rig::pressKeys({QStringLiteral("ctrl+alt+g")}));
    // Nothing to wait for but the absence of a second fix: it stays paused, so a late one would be ignored too.
    rig::waitUntil([&] { return program.log().count(QStringLiteral("fix trigger=")) > 1; }, 2500);
    EXPECT_EQ(program.log().count(QStringLiteral("fix trigger=")), 1) << qPrintable(program.log());
}

TEST_F(StatusMenuOnTheRig, SettingsOpensTheSettingsWindow)
{
    ASSERT_TRUE(choose(QStringLiteral("Settings...")));
    EXPECT_TRUE(rig::waitUntil([&] {
        return rig::xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                             QStringLiteral("^Corvane Settings$")})
            .has_value();
    })) << qPrintable(program.log());
    // The window can be on screen a moment before its line reaches the log.
    EXPECT_TRUE(program.waitForLog(QStringLiteral("window: settings shown"))) << qPrintable(program.log());
}

TEST_F(StatusMenuOnTheRig, AddSelectedWordTakesTheWordSelectedAndRefusesAPasswordBox)
{
    auto editor = mousepadWith(QStringLiteral("Corvanely"));
    ASSERT_TRUE(editor);
    // A host that asks before it shows the menu.
    ASSERT_TRUE(host.aboutToShow());
    ASSERT_TRUE(choose(QStringLiteral("Add Selected Word to Dictionary")));
    ASSERT_TRUE(rig::waitUntil([] { return dictionary() == QStringList{"Corvanely"}; })) << qPrintable(program.log());
    EXPECT_TRUE(program.waitForLog(QStringLiteral("add word: added")));
    EXPECT_TRUE(rig::waitUntil(cardShown, 10000)) << "the answer is not on screen";

    // A password box in front, its text selected; this host does not ask first.
    auto secret = rig::App::start(QStringLiteral(MENDRA_BINARY_DIR "/tests/mendra_qt_text_fixture"),
                                  {QStringLiteral("--focus"), QStringLiteral("password")});
    ASSERT_TRUE(secret);
    ASSERT_TRUE(secret->activate());
    ASSERT_TRUE(rig::xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"),
                              QStringLiteral("hunter2")}));
    ASSERT_TRUE(rig::pressKeys({QStringLiteral("ctrl+a")}));
    ASSERT_TRUE(choose(QStringLiteral("Add Selected Word to Dictionary"))) << qPrintable(program.log());
    ASSERT_TRUE(program.waitForLog(QStringLiteral("add word: "), 2)) << qPrintable(program.log());
    EXPECT_TRUE(program.log().contains(QStringLiteral("add word: secure"))) << qPrintable(program.log());
    EXPECT_EQ(dictionary(), QStringList{"Corvanely"});
    EXPECT_FALSE(program.log().contains(QStringLiteral("hunter2")));
}

} // namespace
