/*
 * Drives the tray menu from its inputs to its rows and from a chosen row to its effect. MenuRig
 * owns fakes for the services that StatusMenu uses; a test sets inputs, calls build(), and then
 * reads the rows that reached the fake status item or chooses one by its title. Rows are worked
 * out during a refresh, so a change made behind the menu's back shows only after an opening, a
 * direct or queued refresh, or the minute timer. Tables of cases use a new rig per case, so that
 * no preference or count leaks into the next one.
 */
#include "shell/StatusMenu.h"

#include "fakes/FakeLiveFocus.h"
#include "fakes/FakeLoginItemService.h"
#include "fakes/FakeShellWindows.h"
#include "fakes/FakeShortcutRegistry.h"
#include "fakes/FakeStatusItem.h"
#include "fakes/ManualPollScheduler.h"
#include "fakes/RecordingKeepMinePanel.h"
#include "fakes/RecordingLogSink.h"
#include "fix/Settings.h"
#include "install/LaunchAtLogin.h"
#include "support/FullDisk.h"
#include "support/JsonFilePreferenceStore.h"
#include "support/MemoryPreferenceStore.h"
#include "support/QtPrinters.h"
#include "words/DictionaryStore.h"
#include "words/FixStats.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace mendra;
using namespace mendra::fakes;

namespace {

using Row = StatusMenu;
// The menu is told that this is its own process, so a focused box with this processId must not
// supply a word.
constexpr qint64 ownPid = 777;
// Starts with a space because it is appended directly to the sentence that describes the problem.
const QString changeIt = QStringLiteral(" Change it...");
// One answer for four situations: nothing focused, no selection, a selection of white space only,
// and a box of this program.
const QString selectFirst =
    QStringLiteral("Select a word first. In Slack and other apps that hide their selection, add it in Settings.");

// The menu over fakes, with every input a test may set.
struct MenuRig {
    // Set store and launchCheck before calling this, since they are handed over here. The two
    // problem texts are read through callbacks and may change later. The callbacks hold this rig's
    // address, so it must stay where it is while the menu lives.
    void build()
    {
        StatusMenu::Services s;
        s.defaults = store ? store : &defaults;
        s.stats = &stats;
        s.item = &item;
        s.windows = &windows;
        s.keepMine = &keepMine;
        s.loginItem = &loginItem;
        s.shortcuts = &shortcuts;
        s.focus = &focus;
        s.scheduler = &scheduler;
        s.log = &log;
        s.ownPid = ownPid;
        s.fix = [this] { ++fixes; };
        s.syncTriggers = [this] { ++syncs; };
        s.keyTriggerProblem = [this] { return keyTriggerProblem; };
        s.keyStorageProblem = [this] { return keyStorageProblem; };
        s.quit = [this] { ++quits; };
        menu = std::make_unique<StatusMenu>(std::move(s), launchCheck);
        menu->build();
    }

    // Row on its own is an alias of StatusMenu, so Row::pause means StatusMenu::pause, while
    // StatusMenu::Row is the type of those values. The reference leads into the status item's
    // rows, so take it anew after a refresh.
    const StatusMenuEntry& row(StatusMenu::Row which) const { return item.rows.at(which); }
    // The box the user is in, with `selected` selected.
    std::shared_ptr<FakeLiveElement> focusOn(const std::optional<QString>& selected)
    {
        // Each call makes a new element, so process id, field attributes and read count start from
        // their defaults. The returned pointer lets a test change them afterwards.
        focus.element = std::make_shared<FakeLiveElement>();
        focus.element->text = selected;
        return focus.element;
    }
    // Moves the rig's clock to noon of that day and leaves it there. A test that wants the fixes
    // to lie in the past has to move now forward itself.
    void fixOn(QDate day, int count = 1)
    {
        now = QDateTime(day, QTime(12, 0), QTimeZone::utc());
        for (int i = 0; i < count; ++i)
            stats.record(3, 1);
    }
    // Reads through a new DictionaryStore, so it shows what was really written to the preferences.
    // It looks at defaults even when store points elsewhere.
    QStringList words() { return DictionaryStore(defaults).entries(); }
    // Filters by prefix, so other messages in the shared log do not disturb a comparison.
    QStringList addWordLines() const
    {
        QStringList lines;
        for (const auto& line : log.lines)
            if (line.message.startsWith(QStringLiteral("add word: ")))
                lines << line.message;
        return lines;
    }

    // Declared before stats, which is constructed with a reference to it.
    MemoryPreferenceStore defaults;
    PreferenceStore* store = nullptr; // the menu's preferences, when not `defaults`
    // A Wednesday. Its ISO week began on Monday 9 March, which the week and streak cases count on.
    QDateTime now = QDateTime(QDate(2026, 3, 11), QTime(12, 0), QTimeZone::utc());
    // The clock is a callback that reads now at each use, so moving now also moves what counts as
    // this week and as the streak.
    FixStats stats{defaults, IsoCalendar{QTimeZone::utc()}, [this] { return now; }};
    FakeStatusItem item;
    FakeShellWindows windows;
    RecordingKeepMinePanel keepMine;
    FakeLoginItemService loginItem;
    FakeShortcutRegistry shortcuts;
    FakeLiveFocus focus;
    ManualPollScheduler scheduler;
    RecordingLogSink log;
    std::optional<ShortcutCheck> launchCheck;
    std::optional<QString> keyTriggerProblem;
    std::optional<QString> keyStorageProblem;
    int fixes = 0;
    int syncs = 0;
    int quits = 0;
    // Declared last and so destroyed first, while the fakes it points to still exist.
    std::unique_ptr<StatusMenu> menu;
};

// Deriving from MenuRig lets a test use the rig's members directly. GoogleTest makes one fixture
// per test, not per table row, which is why the loops over cases create their own MenuRig.
class StatusMenuTest : public ::testing::Test, public MenuRig {};

TEST_F(StatusMenuTest, BuiltMenuHasEveryRowInOrder)
{
    // The shortcut that the Fix Selection row must show below as Ctrl+Alt+G.
    shortcuts.shortcuts.insert(ShortcutRegistry::Name::fixSelection, HotkeyCombo::primary());
    build();
    EXPECT_EQ(item.builds, 1);
    // Hidden rows count here too. The streak and the problem rows are missing from the visible
    // titles that follow, yet row() can still look them up.
    ASSERT_EQ(item.rows.size(), StatusMenu::rowCount);
    // A first launch: nothing paused, no language, no fix yet, launch at login wanted.
    EXPECT_EQ(item.shownTitles(),
              (QStringList{"Open Corvane", "Pause", "-", "Fix Selection", "Add Selected Word to Dictionary", "-",
                           "Language",
                           "[Auto-detect, -, English, Nederlands, Deutsch, Español, Français, Italiano, Português]",
                           "This week: 0 fixes", "-", "Settings...", "Start Corvane when you log in",
                           "Accessibility Permission...", "-", "Quit Corvane"}));

    using A = StatusMenuAction;
    // Hidden rows are listed as well, because their actions are set whether or not they are
    // visible. Settings and Quit carry a shortcut without anything recorded for them.
    const struct {
        StatusMenu::Row row;
        A action;
        const char* shortcut;
    } actions[] = {
        {Row::open, A::showHome, ""},          {Row::pause, A::togglePause, ""},
        {Row::fixSelection, A::menuFix, "Ctrl+Alt+G"}, {Row::addWord, A::menuAddWord, ""},
        {Row::language, A::none, ""},          {Row::week, A::showHome, ""},
        {Row::streak, A::showHome, ""},        {Row::keyProblem, A::none, ""},
        {Row::saveProblem, A::none, ""},
        {Row::shortcutProblem, A::showSettings, ""}, {Row::settings, A::showSettings, "Ctrl+,"},
        {Row::loginProblem, A::openLoginItems, ""}, {Row::login, A::toggleLogin, ""},
        {Row::accessibility, A::showOnboarding, ""}, {Row::quit, A::quit, "Ctrl+Q"},
    };
    for (const auto& a : actions) {
        EXPECT_EQ(row(a.row).action, a.action) << a.row;
        EXPECT_EQ(row(a.row).shortcut, QString::fromUtf8(a.shortcut)) << a.row;
        // Only the fix shortcut acts everywhere; the others act only in the menu the program draws itself.
        EXPECT_EQ(row(a.row).menuKey, a.row == Row::settings || a.row == Row::quit) << a.row;
    }
    // The device-key line is never a choice.
    EXPECT_FALSE(row(Row::keyProblem).enabled);
    // The title is in place although the row is hidden, as no key problem was set.
    EXPECT_EQ(row(Row::keyProblem).title, QStringLiteral("Can't save your device key"));
    EXPECT_TRUE(row(Row::login).checkable);
    EXPECT_TRUE(row(Row::login).checked);

    const QList<StatusMenuEntry>& languages = row(Row::language).children;
    // Eight choices and the separator that sets Auto-detect apart from the languages.
    ASSERT_EQ(languages.size(), 9);
    EXPECT_EQ(languages[1].kind, StatusMenuEntry::Kind::separator);
    QStringList codes;
    for (const StatusMenuEntry& choice : languages)
        if (choice.kind == StatusMenuEntry::Kind::item) {
            codes << choice.represented;
            EXPECT_EQ(choice.action, StatusMenuAction::pickLanguage);
            EXPECT_TRUE(choice.checkable);
            // Nothing is stored yet, so auto is the one in use and no other choice may be marked.
            EXPECT_EQ(choice.checked, choice.represented == u"auto") << qPrintable(choice.title);
        }
    EXPECT_EQ(codes, (QStringList{"auto", "en", "nl", "de", "es", "fr", "it", "pt"}));
}

// The seven steps of a refresh, each from the inputs that drive it.
TEST_F(StatusMenuTest, RefreshShowsEachRowFromItsInputs)
{
    // Differs from primary(), so a launch check made for primary() says nothing about it.
    const HotkeyCombo recorded{35, HotkeyCombo::control | HotkeyCombo::shift};
    // Each case names one row and the input that drives it. Two cases can share an input and look
    // at different rows, as the ones with requiresApproval do.
    const struct {
        const char* name;
        std::function<void(MenuRig&)> given;
        StatusMenu::Row row;
        std::optional<QString> title; // nothing: hidden
        // Compared only when the row can be checked, so the other cases leave it at its default.
        bool checked = false;
    } cases[] = {
        {"paused", [](auto& t) { t.defaults.setBool(MendraSettings::pausedKey, true); }, Row::pause, "Resume"},
        {"not paused", [](auto& t) { t.defaults.setBool(MendraSettings::pausedKey, false); }, Row::pause, "Pause"},
        {"a language", [](auto& t) { t.defaults.setString(MendraSettings::languageKey, "de"); }, Row::language,
         "Language"},
        {"login not wanted", [](auto& t) { t.defaults.setBool(LaunchAtLogin::wantedKey, false); }, Row::login,
         "Start Corvane when you log in", false},
        {"login wanted", [](auto& t) { t.defaults.setBool(LaunchAtLogin::wantedKey, true); }, Row::login,
         "Start Corvane when you log in", true},
        {"a failed login change", [](auto& t) { t.defaults.setString(LaunchAtLogin::errorKey, "Permission denied"); },
         Row::loginProblem, "Autostart did not change: Permission denied"},
        {"no login problem", [](auto&) {}, Row::loginProblem, std::nullopt},
        {"login switched off by the desktop", [](auto& t) { t.loginItem.current = LoginItemStatus::requiresApproval; },
         Row::loginProblem, "Switched off in your desktop's startup settings"},
        {"login wanted but switched off by the desktop",
         [](auto& t) { t.loginItem.current = LoginItemStatus::requiresApproval; }, Row::login,
         "Start Corvane when you log in", false},
        {"key storage problem", [](auto& t) { t.keyStorageProblem = "no keyring"; }, Row::keyProblem,
         "Can't save your device key"},
        {"no key storage problem", [](auto&) {}, Row::keyProblem, std::nullopt},
        {"no fix this week", [](auto&) {}, Row::week, "This week: 0 fixes"},
        {"one fix this week", [](auto& t) { t.fixOn(QDate(2026, 3, 11)); }, Row::week, "This week: 1 fix"},
        {"fixes this week", [](auto& t) { t.fixOn(QDate(2026, 3, 11), 3); }, Row::week, "This week: 3 fixes"},
        {"fixes of last week only", [](auto& t) { t.fixOn(QDate(2026, 3, 4), 2), t.now = t.now.addDays(7); },
         Row::week, "This week: 0 fixes"},
        {"no streak", [](auto&) {}, Row::streak, std::nullopt},
        {"a one-day streak", [](auto& t) { t.fixOn(QDate(2026, 3, 11)); }, Row::streak, "Streak: 1 day"},
        {"a streak ending yesterday",
         [](auto& t) { t.fixOn(QDate(2026, 3, 9)), t.fixOn(QDate(2026, 3, 10)), t.now = t.now.addDays(1); },
         Row::streak, "Streak: 2 days"},
        {"a launch conflict on the recorded shortcut",
         [](auto& t) {
             // The recorded shortcut is the one that the launch check found taken. Both problems
             // are present, and the conflict has to win over the key trigger's text.
             t.shortcuts.shortcuts.insert(ShortcutRegistry::Name::fixSelection, HotkeyCombo::primary());
             t.launchCheck = ShortcutCheck{HotkeyCombo::primary(), HotkeyAvailability::takenByApp, std::nullopt};
             t.keyTriggerProblem = "Your key is not working.";
         },
         Row::shortcutProblem,
         ShortcutCheck{HotkeyCombo::primary(), HotkeyAvailability::takenByApp, std::nullopt}.message() + changeIt},
        {"a launch conflict, another shortcut recorded since",
         [recorded](auto& t) {
             // The check was made for a shortcut that is no longer recorded, so its conflict is
             // dropped and the key trigger problem takes the row.
             t.shortcuts.shortcuts.insert(ShortcutRegistry::Name::fixSelection, recorded);
             t.launchCheck = ShortcutCheck{HotkeyCombo::primary(), HotkeyAvailability::takenByApp, std::nullopt};
             t.keyTriggerProblem = "Your key is not working.";
         },
         Row::shortcutProblem, "Your key is not working. Change it..."},
        {"same key, other modifiers",
         [](auto& t) {
             // The whole combination is compared, not the key alone: Control with G is not the
             // Ctrl+Alt+G that was checked, so the conflict does not apply.
             t.shortcuts.shortcuts.insert(ShortcutRegistry::Name::fixSelection,
                                          HotkeyCombo{HotkeyCombo::gKeyCode, HotkeyCombo::control});
             t.launchCheck = ShortcutCheck{HotkeyCombo::primary(), HotkeyAvailability::takenByApp, std::nullopt};
         },
         Row::shortcutProblem, std::nullopt},
        {"a key trigger problem alone", [](auto& t) { t.keyTriggerProblem = "Your key is not working."; },
         Row::shortcutProblem, "Your key is not working. Change it..."},
        {"no shortcut problem", [](auto&) {}, Row::shortcutProblem, std::nullopt},
    };
    for (const auto& c : cases) {
        MenuRig t;
        // Inputs come before build(), so the first set of rows already has to reflect them. Cases
        // with past fixes end by moving the clock: two fixes on 4 March and seven days more give
        // 11 March, where the new week counts 0. Fixes on 9 and 10 March seen on the 11th still
        // make a streak of 2 days.
        c.given(t);
        t.build();
        const StatusMenuEntry& shown = t.row(c.row);
        // A title of nothing demands a hidden row, so the check works in both directions.
        EXPECT_EQ(shown.visible, c.title.has_value()) << c.name;
        if (c.title)
            EXPECT_EQ(shown.title, *c.title) << c.name;
        if (shown.checkable)
            EXPECT_EQ(shown.checked, c.checked) << c.name;
    }
}

// A full disk: the line names the folder, cannot be chosen, and goes once the changes are written.
TEST_F(StatusMenuTest, ChangesThatCannotBeSavedShowALineWhileThatLasts)
{
    QTemporaryDir dir;
    // The store gets a log of its own, which keeps its messages about failed writes out of the
    // menu's log.
    RecordingLogSink storeLog;
    JsonFilePreferenceStore file(dir.filePath(QStringLiteral("mendra/preferences.json")),
                                 Logger(storeLog, LogCategory::app));
    // Has to happen before build(), which picks the store that the menu will use.
    store = &file;
    build();
    EXPECT_FALSE(row(Row::saveProblem).visible);
    {
        // The disk counts as full only while this object lives. The write must happen inside the
        // block, and the space is back once it closes.
        const testsupport::FullDisk full;
        file.setBool(MendraSettings::pausedKey, true);
    }
    menu->refresh();
    EXPECT_TRUE(row(Row::saveProblem).visible);
    EXPECT_FALSE(row(Row::saveProblem).enabled);
    // The row must repeat the text that MendraSettings gives for this store, and the check after
    // it makes sure that the text names the folder.
    EXPECT_EQ(row(Row::saveProblem).title, MendraSettings::saveProblem(file));
    EXPECT_TRUE(row(Row::saveProblem).title.contains(QStringLiteral("mendra")));
    EXPECT_EQ(row(Row::pause).title, QStringLiteral("Resume")) << "the change stands meanwhile";

    // Writes the pending change now that there is room again. The row goes at the refresh after
    // it, not by the flush alone.
    file.flush();
    menu->refresh();
    EXPECT_FALSE(row(Row::saveProblem).visible);
}

TEST_F(StatusMenuTest, TheLanguageInUseCarriesTheOnlyMark)
{
    // Codes are matched exactly: "NL" is not "nl" and counts as unknown. An unknown or absent code
    // marks Auto-detect, so there is never a menu without a mark.
    const struct {
        std::optional<QString> stored;
        const char* checked;
    } cases[] = {{std::nullopt, "Auto-detect"}, {"nl", "Nederlands"}, {"pt", "Português"},
                 {"NL", "Auto-detect"}, {"xx", "Auto-detect"}, {"auto", "Auto-detect"}};
    for (const auto& c : cases) {
        MenuRig t;
        if (c.stored)
            t.defaults.setString(MendraSettings::languageKey, *c.stored);
        t.build();
        QStringList checked;
        for (const StatusMenuEntry& choice : t.row(Row::language).children)
            if (choice.checked)
                checked << choice.title;
        // Comparing the whole list also catches a second mark, not just a wrong one.
        EXPECT_EQ(checked, QStringList{QString::fromUtf8(c.checked)}) << qPrintable(c.stored.value_or("absent"));
    }
}

TEST_F(StatusMenuTest, RowsReachTheItemOnOpenAndWhenTheirInputsChange)
{
    build();
    // menus counts how often rows were sent to the item; the first time comes from build().
    EXPECT_EQ(item.menus, 1);
    // Opening with nothing changed sends nothing new; a change is there at the next opening.
    item.open();
    EXPECT_EQ(item.menus, 1);
    // Writing the preference does not send anything by itself; the opening that follows does, and
    // raises the count to 2.
    defaults.setBool(MendraSettings::pausedKey, true);
    item.open();
    EXPECT_EQ(item.menus, 2);
    EXPECT_EQ(row(Row::pause).title, QStringLiteral("Resume"));

    // Trays that never ask: a refresh soon after the change, one for a burst of asks.
    fixOn(QDate(2026, 3, 11));
    menu->refreshSoon();
    menu->refreshSoon();
    // Still the old title, because refreshSoon() only queues the work for the event loop.
    EXPECT_EQ(row(Row::week).title, QStringLiteral("This week: 0 fixes"));
    QCoreApplication::processEvents();
    // Two requests led to one refresh: the count goes from 2 to 3, not to 4.
    EXPECT_EQ(item.menus, 3);
    EXPECT_EQ(row(Row::week).title, QStringLiteral("This week: 1 fix"));
    EXPECT_EQ(row(Row::streak).title, QStringLiteral("Streak: 1 day"));

    // The date moves on without anything else changing: the minute's refresh catches it.
    ASSERT_EQ(scheduler.running().size(), 1u);
    EXPECT_EQ(scheduler.running()[0]->seconds, 60);
    // The only fix was on 11 March. One day later the streak would still stand, since it may end
    // yesterday, so it takes two days to make it lapse.
    now = now.addDays(2);
    scheduler.fire();
    EXPECT_EQ(item.menus, 4);
    EXPECT_FALSE(row(Row::streak).visible);

    // The timer ends with the menu.
    menu.reset();
    // A timer left running would call into a menu that no longer exists.
    EXPECT_TRUE(scheduler.running().empty());
}

TEST_F(StatusMenuTest, PauseAndResumeWriteThePreferenceAndResyncTheTriggers)
{
    build();
    // choose() finds a row by the title it shows now. Choosing "Resume" further down therefore
    // works only because the title changed without another opening.
    ASSERT_TRUE(item.choose(QStringLiteral("Pause")));
    EXPECT_EQ(defaults.boolean(MendraSettings::pausedKey), true);
    // Pausing and resuming each have to resync the triggers once, since they depend on the
    // preference just written.
    EXPECT_EQ(syncs, 1);
    // The title follows at once, for trays that show the menu without asking first.
    EXPECT_EQ(row(Row::pause).title, QStringLiteral("Resume"));
    ASSERT_TRUE(item.choose(QStringLiteral("Resume")));
    EXPECT_EQ(defaults.boolean(MendraSettings::pausedKey), false);
    EXPECT_EQ(syncs, 2);
    EXPECT_EQ(row(Row::pause).title, QStringLiteral("Pause"));
}

TEST_F(StatusMenuTest, RowsOpenWindowsFixAndQuit)
{
    // This failure, the key storage problem and the fix below make rows visible that are otherwise
    // hidden, so that they can be chosen.
    defaults.setString(LaunchAtLogin::errorKey, QStringLiteral("Permission denied"));
    keyStorageProblem = QStringLiteral("no keyring");
    fixOn(QDate(2026, 3, 11));
    build();
    // Effects not listed must not happen: fixes and quits default to 0, and an empty list of
    // windows means that none may open.
    const struct {
        QString title;
        QStringList windows;
        int fixes = 0;
        int quits = 0;
    } cases[] = {
        {QStringLiteral("Open Corvane"), {"showHome"}},
        {QStringLiteral("This week: 1 fix"), {"showHome"}},
        {QStringLiteral("Streak: 1 day"), {"showHome"}},
        {QStringLiteral("Settings..."), {"showSettings"}},
        // No pane of login items on this desktop: the switch and its problem are in Settings.
        {QStringLiteral("Autostart did not change: Permission denied"), {"showSettings"}},
        {QStringLiteral("Accessibility Permission..."), {"showOnboarding"}},
        {QStringLiteral("Can't save your device key"), {}},
        {QStringLiteral("Language"), {}},
        {QStringLiteral("Fix Selection"), {}, 1},
        {QStringLiteral("Quit Corvane"), {}, 0, 1},
    };
    for (const auto& c : cases) {
        // All cases share one menu, so what the previous choice left behind is cleared first.
        windows.calls.clear();
        fixes = quits = 0;
        // This holds for the disabled device-key line too, so its empty expectations show that the
        // menu itself does nothing when such a row is chosen.
        ASSERT_TRUE(item.choose(c.title)) << qPrintable(c.title);
        EXPECT_EQ(windows.calls, c.windows) << qPrintable(c.title);
        EXPECT_EQ(fixes, c.fixes) << qPrintable(c.title);
        EXPECT_EQ(quits, c.quits) << qPrintable(c.title);
    }
}

TEST_F(StatusMenuTest, PickingALanguageWritesItsCode)
{
    build();
    ASSERT_TRUE(item.choose(QStringLiteral("Français")));
    EXPECT_EQ(defaults.string(MendraSettings::languageKey), QStringLiteral("fr"));
    // The mark moves at once, with no opening or refresh in between.
    EXPECT_TRUE(item.row(QStringLiteral("Français"))->checked);
    EXPECT_FALSE(item.row(QStringLiteral("Auto-detect"))->checked);
    ASSERT_TRUE(item.choose(QStringLiteral("Auto-detect")));
    // Choosing Auto-detect stores the code "auto"; it does not remove the key, unlike the call
    // without a code below.
    EXPECT_EQ(defaults.string(MendraSettings::languageKey), QStringLiteral("auto"));
    // A row without a code removes the preference, which reads as auto.
    menu->pickLanguage({});
    EXPECT_FALSE(defaults.contains(MendraSettings::languageKey));
}

TEST_F(StatusMenuTest, TheLoginSwitchFollowsTheWishAndShowsAFailure)
{
    build();
    // Wanted by default: the switch turns it off.
    loginItem.current = LoginItemStatus::enabled;
    // The label is the same in both states, so one title serves to switch on and off.
    ASSERT_TRUE(item.choose(LaunchAtLogin::toggleLabel()));
    EXPECT_EQ(loginItem.unregisters, 1);
    EXPECT_FALSE(row(Row::login).checked);
    EXPECT_FALSE(row(Row::loginProblem).visible);

    // The next registration fails. The switch must then stay unchecked, the reason must show in
    // the row beneath it, and the same reason must reach the log as an error.
    loginItem.registerFailure = QStringLiteral("Permission denied");
    ASSERT_TRUE(item.choose(LaunchAtLogin::toggleLabel()));
    EXPECT_FALSE(row(Row::login).checked);
    EXPECT_TRUE(row(Row::loginProblem).visible);
    EXPECT_EQ(row(Row::loginProblem).title, QStringLiteral("Autostart did not change: Permission denied"));
    // Guards the calls to back() that follow, which need at least one line.
    ASSERT_FALSE(log.lines.empty());
    EXPECT_EQ(log.lines.back().message, QStringLiteral("launch at login: Permission denied"));
    EXPECT_EQ(log.lines.back().level, LogLevel::error);

    // Switched off in the desktop's startup settings while wanted: unchecked, and choosing it switches it on.
    loginItem.registerFailure.reset();
    ASSERT_TRUE(item.choose(LaunchAtLogin::toggleLabel()));
    // Changes the service without telling the menu, hence the explicit refresh.
    loginItem.current = LoginItemStatus::requiresApproval;
    menu->refresh();
    EXPECT_FALSE(row(Row::login).checked);
    EXPECT_EQ(row(Row::loginProblem).title, QStringLiteral("Switched off in your desktop's startup settings"));
    // Earlier choices have already raised this counter, so only the difference counts.
    const int registers = loginItem.registers;
    ASSERT_TRUE(item.choose(LaunchAtLogin::toggleLabel()));
    // The wish is still on while the row shows unchecked. Choosing the row has to follow what the
    // user sees and register again; merely flipping the stored wish would switch it off.
    EXPECT_EQ(loginItem.registers, registers + 1);
    EXPECT_EQ(loginItem.current, LoginItemStatus::enabled);
    EXPECT_TRUE(row(Row::login).checked);
    EXPECT_FALSE(row(Row::loginProblem).visible);
}

TEST_F(StatusMenuTest, AddSelectedWordAnswersOnTheKeepMinePanel)
{
    QStringList full;
    // Exactly as many words as the dictionary holds, so that one more is refused.
    for (int i = 0; i < 1000; ++i)
        full << QStringLiteral("word%1").arg(i);
    // note is the sentence shown on the panel, after the dictionary that must result, and line the
    // outcome expected in the log. In all but the "added" case the dictionary stays as it was. The
    // word is trimmed first, so "  Mendra\n" is stored as "Mendra", and 65 letters are one more
    // than the 64 allowed.
    const struct {
        const char* name;
        QStringList before;
        std::function<void(MenuRig&)> given;
        QString note;
        QStringList after;
        const char* line;
    } cases[] = {
        {"nothing focused", {}, [](auto& t) { t.focus.element = nullptr; }, selectFirst, {}, "noSelection"},
        {"no selection", {}, [](auto& t) { t.focusOn(std::nullopt); }, selectFirst, {}, "noSelection"},
        {"only white space", {}, [](auto& t) { t.focusOn(QStringLiteral(" \t\n ")); }, selectFirst, {},
         "noSelection"},
        {"a box of this program", {},
         [](auto& t) { t.focusOn(QStringLiteral("Corvane"))->processId = ownPid; }, selectFirst, {}, "noSelection"},
        {"a word", {"teh"}, [](auto& t) { t.focusOn(QStringLiteral("  Mendra\n")); },
         QStringLiteral("Added \u201CMendra\u201D to your dictionary."), {"teh", "Mendra"}, "added"},
        {"a word already there", {"Mendra"}, [](auto& t) { t.focusOn(QStringLiteral("Mendra")); },
         QStringLiteral("\u201CMendra\u201D is already in your dictionary."), {"Mendra"}, "alreadyThere"},
        {"too long", {}, [](auto& t) { t.focusOn(QString(65, u'a')); },
         QStringLiteral("Select one word or name of up to 64 characters."), {}, "invalid"},
        {"the dictionary full", full, [](auto& t) { t.focusOn(QStringLiteral("Mendra")); },
         QStringLiteral("Your dictionary is full (1000). Remove a word in Settings first."), full, "full"},
        {"a password box", {},
         [](auto& t) {
             // One of three separate signs of a secret box, next to a label that says password and
             // active secure input. Each is tried alone, because any one of them must be enough to
             // refuse.
             t.focusOn(QStringLiteral("hunter2"))->field->subroleRead =
                 AttributeRead::value(QStringLiteral("AXSecureTextField"));
         },
         QStringLiteral("Can't read secure fields"), {}, "secure"},
        {"a box labelled as a password", {},
         [](auto& t) { t.focusOn(QStringLiteral("hunter2"))->field->labelList = QStringList{"Password"}; },
         QStringLiteral("Can't read secure fields"), {}, "secure"},
        {"secure entry", {}, [](auto& t) { t.focusOn(QStringLiteral("hunter2"))->field->secureInput = true; },
         QStringLiteral("Can't read secure fields"), {}, "secure"},
    };
    for (const auto& c : cases) {
        MenuRig t;
        // Stored before build() under the key that the dictionary reads, so the menu starts with
        // these words.
        t.defaults.setStringArray(MendraSettings::keepWordsKey, c.before);
        c.given(t);
        t.build();
        ASSERT_TRUE(t.item.choose(QStringLiteral("Add Selected Word to Dictionary"))) << c.name;
        // Exactly one note per choice, and with the next check no offer either.
        EXPECT_EQ(t.keepMine.notes, std::vector<QString>{c.note}) << c.name;
        EXPECT_TRUE(t.keepMine.offers.empty()) << c.name;
        EXPECT_EQ(t.words(), c.after) << c.name;
        // The line names the answer, never the word.
        EXPECT_EQ(t.addWordLines(), QStringList{QStringLiteral("add word: ") + c.line}) << c.name;
        // The box has to be judged before its selection is fetched. A refusal that came after
        // reading would show the right note and still fail here.
        if (QString::fromUtf8(c.line) == u"secure")
            EXPECT_EQ(t.focus.element->reads, 0) << c.name << ": the secret box's selection was read";
    }
}

// Trays that take the focus away while their menu is up: the box focused when the menu opened is the one.
TEST_F(StatusMenuTest, AddSelectedWordFallsBackOnTheBoxFocusedWhenTheMenuOpened)
{
    build();
    focusOn(QStringLiteral("Corvane"));
    // Opening makes the menu remember the box that has the focus at this moment.
    item.open();
    // Stands for a tray that takes the focus away while its menu is up; only the remembered box is
    // left.
    focus.element = nullptr;
    ASSERT_TRUE(item.choose(QStringLiteral("Add Selected Word to Dictionary")));
    EXPECT_EQ(words(), QStringList{"Corvane"});

    // The box focused now wins over the one of the opening.
    focusOn(QStringLiteral("Mendra"));
    ASSERT_TRUE(item.choose(QStringLiteral("Add Selected Word to Dictionary")));
    // No opening came in between, so the remembered box is still the first one. Taking "Mendra"
    // shows that the present focus is asked first.
    EXPECT_EQ(words(), (QStringList{"Corvane", "Mendra"}));

    // A box of this program at the opening is not taken either.
    focusOn(QStringLiteral("Home"))->processId = ownPid;
    // This opening also has to replace the box remembered before. If the old one were kept, the
    // answer would be that "Corvane" is already in the dictionary instead of the request to select
    // a word.
    item.open();
    focus.element = nullptr;
    ASSERT_TRUE(item.choose(QStringLiteral("Add Selected Word to Dictionary")));
    EXPECT_EQ(keepMine.notes.back(), selectFirst);
}

} // namespace
