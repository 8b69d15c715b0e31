#include "fakes/FakeLoginItemService.h"
#include "fakes/FakeShortcutRegistry.h"
#include "fakes/RecordingLogSink.h"
#include "fakes/RecordingMilestoneNotifier.h"
#include "fix/Settings.h"
#include "install/LaunchAtLogin.h"
#include "settings/SettingsCopy.h"
#include "settings/SettingsForm.h"
#include "support/FullDisk.h"
#include "support/JsonFilePreferenceStore.h"
#include "support/MemoryPreferenceStore.h"
#include "triggers/ShortcutStore.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace mendra;

namespace {

struct Rig {
    MemoryPreferenceStore defaults;
    PreferenceStore* store = nullptr; // the form's preferences, when not `defaults`
    fakes::FakeShortcutRegistry shortcuts;
    fakes::FakeLoginItemService loginItem;
    fakes::RecordingMilestoneNotifier notifier;
    fakes::RecordingLogSink sink;

    std::unique_ptr<SettingsForm> form(const KeyboardLayout& layout = KeyboardFamily::ansi,
                                       KeyboardKind keyboard = KeyboardKind::other)
    {
        SettingsForm::Services services;
        services.defaults = store ? store : &defaults;
        services.shortcuts = &shortcuts;
        services.loginItem = &loginItem;
        services.notifier = &notifier;
        services.log = &sink;
        services.layout = layout;
        services.keyboard = keyboard;
        return std::make_unique<SettingsForm>(services);
    }
};

// The stored values, for checking what a control wrote and what it left alone.
QHash<QString, QVariant> snapshot(const PreferenceStore& defaults)
{
    QHash<QString, QVariant> values;
    for (const QString& key : defaults.keys())
        values.insert(key, defaults.object(key));
    return values;
}

} // namespace

TEST(SettingsForm, EachSwitchShowsWhatTheProgramReadsAndWritesABoolean)
{
    using Switch = PreferenceSwitch* (SettingsForm::*)();
    const struct {
        const char* name;
        Switch control;
        const char* key;
        const char* label;
        bool absent;
        QVariant odd;  // a value of another kind
        bool oddReads; // what the program reads it as
    } cases[] = {
        {"sound", &SettingsForm::sound, "MendraSoundOnDone", "Soft sound when a fix is done", false,
         QStringLiteral("yes"), true},
        {"show status", &SettingsForm::showStatus, "MendraShowStatus", "Show status", true, QStringLiteral("no"),
         true},
        {"milestones", &SettingsForm::milestones, "MendraMilestoneNotifications", "Milestone notifications", false,
         qlonglong(1), true},
        {"offer keep mine", &SettingsForm::offerKeepMine, "MendraOfferKeepMine",
         "Offer \u201CKeep mine\u201D after a fix", true, QStringLiteral("no"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        auto form = rig.form();
        PreferenceSwitch* control = (form.get()->*c.control)();
        EXPECT_EQ(control->label(), QString::fromUtf8(c.label));
        EXPECT_EQ(control->on(), c.absent) << "absent: the reader's default";
        EXPECT_FALSE(rig.defaults.contains(QLatin1String(c.key))) << "showing writes nothing";

        QSignalSpy changed(control, &PreferenceSwitch::onChanged);
        control->setOn(!c.absent);
        EXPECT_EQ(rig.defaults.object(QLatin1String(c.key)), QVariant(!c.absent));
        EXPECT_EQ(control->on(), !c.absent);
        EXPECT_EQ(changed.count(), 1);

        // Changed elsewhere: followed, and told only when what it shows changes.
        rig.defaults.setObject(QLatin1String(c.key), c.odd);
        EXPECT_EQ(control->on(), c.oddReads);
        rig.defaults.setBool(QLatin1String(c.key), c.oddReads);
        EXPECT_EQ(changed.count(), 1 + (c.oddReads != !c.absent ? 1 : 0));
        rig.defaults.remove(QLatin1String(c.key));
        EXPECT_EQ(control->on(), c.absent);
    }
}

TEST(SettingsForm, TheTriggerPickerListsTheChoicesInTheKeyboardsOwnWords)
{
    const struct {
        KeyboardFamily layout;
        KeyboardKind keyboard;
        QStringList labels;
    } cases[] = {
        {KeyboardFamily::iso, KeyboardKind::other,
         {"\u00A7 key", "Double-tap Alt", "Double-tap Super", "Off (shortcut only)", "Your key (right Alt by default)"}},
        {KeyboardFamily::ansi, KeyboardKind::other,
         {"` key", "Double-tap Alt", "Double-tap Super", "Off (shortcut only)", "Your key (right Alt by default)"}},
        {KeyboardFamily::jis, KeyboardKind::apple,
         {"` key", "Double-tap Option", "Double-tap Command", "Off (shortcut only)",
          "Your key (right \u2325 by default)"}},
        {KeyboardFamily::iso, KeyboardKind::apple,
         {"\u00A7 key", "Double-tap Option", "Double-tap Command", "Off (shortcut only)",
          "Your key (right \u2325 by default)"}},
    };
    for (const auto& c : cases) {
        Rig rig;
        auto form = rig.form(c.layout, c.keyboard);
        EXPECT_EQ(form->trigger()->labels(), c.labels);
        EXPECT_EQ(form->trigger()->label(), QStringLiteral("Fix selection:"));
        EXPECT_EQ(form->triggerFooter(), QStringLiteral("The shortcut always works too. With the ")
                                             + TapTrigger::topLeftGlyph(c.layout)
                                             + QStringLiteral(" key, Shift or any other modifier types it as usual. "
                                                              "With a double tap, typing with the key, using it in "
                                                              "another shortcut, or clicking never counts as a tap."));
    }
}

// A PC board of the ISO family with a US or German layout has no "§": its key left of 1 is named as the layout
// types it, and follows another layout while the window is open.
TEST(SettingsForm, TheSectionKeyIsNamedAsTheActiveLayoutTypesIt)
{
    Rig rig;
    rig.defaults.setString(MendraSettings::tapTriggerKey, QStringLiteral("section"));
    auto form = rig.form(KeyboardLayout(KeyboardFamily::iso, QStringLiteral("`")));
    EXPECT_EQ(form->trigger()->labels().value(0), QStringLiteral("` key"));
    EXPECT_EQ(form->trigger()->currentLabel(), QStringLiteral("` key"));
    EXPECT_TRUE(form->triggerFooter().startsWith(QStringLiteral("The shortcut always works too. With the ` key,")));

    QSignalSpy labels(form->trigger(), &PreferenceChoice::labelsChanged);
    QSignalSpy chosen(form->trigger(), &PreferenceChoice::currentIndexChanged);
    QSignalSpy footer(form.get(), &SettingsForm::layoutChanged);
    form->setLayout(KeyboardLayout(KeyboardFamily::iso, QStringLiteral("^")));
    EXPECT_EQ(form->trigger()->labels().value(0), QStringLiteral("^ key"));
    EXPECT_EQ(form->trigger()->currentLabel(), QStringLiteral("^ key"));
    EXPECT_EQ(form->trigger()->currentIndex(), 0);
    EXPECT_TRUE(form->triggerFooter().startsWith(QStringLiteral("The shortcut always works too. With the ^ key,")));
    EXPECT_EQ(labels.count(), 1);
    EXPECT_EQ(chosen.count(), 1);
    EXPECT_EQ(footer.count(), 1);
    // The same layout again tells nothing; nothing is written.
    form->setLayout(KeyboardLayout(KeyboardFamily::iso, QStringLiteral("^")));
    EXPECT_EQ(labels.count(), 1);
    EXPECT_EQ(rig.defaults.keys(), QStringList{QString(MendraSettings::tapTriggerKey)});
}

TEST(SettingsForm, PickersShowTheStoredChoiceAndWriteOnlyTheirOwnKey)
{
    Rig rig;
    rig.defaults.setInteger(MendraSettings::triggerKeyCodeKey, 79);
    rig.defaults.setString(MendraSettings::triggerModeKey, QStringLiteral("press"));
    auto form = rig.form();
    PreferenceChoice& trigger = *form->trigger();
    PreferenceChoice& language = *form->language();

    // Absent: the readers' defaults, "option" and "auto".
    EXPECT_EQ(trigger.currentLabel(), QStringLiteral("Double-tap Alt"));
    EXPECT_EQ(language.currentIndex(), 0);
    EXPECT_EQ(language.labels(), (QStringList{"Auto-detect", "English", "Nederlands", "Deutsch", "Espa\u00F1ol",
                                              "Fran\u00E7ais", "Italiano", "Portugu\u00EAs"}));
    EXPECT_EQ(language.dividerAfter(), 0) << "a divider after Auto-detect";
    EXPECT_EQ(language.label(), QStringLiteral("Language:"));

    // Choosing "key" stores the choice alone: the recorded key and its gesture stay as they were.
    const auto before = snapshot(rig.defaults);
    trigger.choose(4);
    auto expected = before;
    expected.insert(QStringLiteral("MendraTapTrigger"), QStringLiteral("key"));
    EXPECT_EQ(snapshot(rig.defaults), expected);
    EXPECT_EQ(trigger.currentLabel(), QStringLiteral("Your key (right Alt by default)"));

    language.choose(2);
    EXPECT_EQ(rig.defaults.string(MendraSettings::languageKey), QStringLiteral("nl"));
    language.choose(8);
    language.choose(-1);
    EXPECT_EQ(rig.defaults.string(MendraSettings::languageKey), QStringLiteral("nl")) << "no such item";

    // A language picked elsewhere (the status menu) moves the picker at once.
    QSignalSpy moved(&language, &PreferenceChoice::currentIndexChanged);
    rig.defaults.setString(MendraSettings::languageKey, QStringLiteral("de"));
    EXPECT_EQ(language.currentLabel(), QStringLiteral("Deutsch"));
    EXPECT_EQ(moved.count(), 1);

    // A string that names no item shows no item and stays stored; another kind shows the default.
    rig.defaults.setString(MendraSettings::languageKey, QStringLiteral("sv"));
    EXPECT_EQ(language.currentIndex(), -1);
    EXPECT_EQ(language.currentLabel(), QString());
    EXPECT_EQ(rig.defaults.string(MendraSettings::languageKey), QStringLiteral("sv"));
    rig.defaults.setString(MendraSettings::tapTriggerKey, QStringLiteral("fn"));
    EXPECT_EQ(trigger.currentIndex(), -1);
    rig.defaults.setInteger(MendraSettings::tapTriggerKey, 2);
    EXPECT_EQ(trigger.currentLabel(), QStringLiteral("Double-tap Alt"));
    EXPECT_EQ(moved.count(), 2);
}

TEST(SettingsForm, TheFixLevelReadsTheStoredPassAndStoresTheChosenStop)
{
    EXPECT_EQ(FixLevelChoice::titles(),
              (QStringList{"Fix typos, keep my style", "Fix grammar too", "Rewrite for clarity"}));
    EXPECT_EQ(FixLevelChoice::caption(), QStringLiteral("First tap"));
    const std::pair<double, int> stops[] = {{0, 0},   {0.49, 0}, {0.5, 1}, {1.49, 1}, {1.5, 2}, {2, 2},
                                            {2.6, 2}, {-0.4, 0}, {-0.5, 0}, {99, 2}, {-1e300, 0}, {NAN, 0}};
    for (const auto& [value, stop] : stops)
        EXPECT_EQ(FixLevelChoice::stopOf(value), stop) << value;

    Rig rig;
    auto form = rig.form();
    FixLevelChoice& level = *form->fixLevel();
    EXPECT_EQ(level.position(), 0);
    EXPECT_EQ(level.title(), QStringLiteral("Fix typos, keep my style"));
    EXPECT_EQ(level.before(), QStringLiteral("Can you send me offer before friday, the customer is waitng"));
    QStringList changed;
    for (const QVariant& word : level.afterWords())
        if (word.toMap().value("changed").toBool())
            changed.append(word.toMap().value("word").toString());
    EXPECT_EQ(changed, (QStringList{"the", "waiting"}));
    EXPECT_EQ(level.exampleName(),
              QStringLiteral("Example: Can you send me offer before friday, the customer is waitng becomes Can you "
                             "send me the offer before friday, the customer is waiting"));

    QSignalSpy moved(&level, &FixLevelChoice::levelChanged);
    rig.defaults.setInteger(MendraSettings::firstPassKey, 2);
    EXPECT_EQ(level.position(), 1);
    EXPECT_EQ(level.summary(), QStringLiteral("Whole sentences fixed, with capitals and end marks."));
    level.slideTo(2.0);
    EXPECT_EQ(rig.defaults.integer(MendraSettings::firstPassKey), 3) << "the third stop stores 3";
    EXPECT_EQ(level.title(), QStringLiteral("Rewrite for clarity"));
    level.choose(1);
    EXPECT_EQ(rig.defaults.integer(MendraSettings::firstPassKey), 2);
    EXPECT_EQ(moved.count(), 3);

    // Outside 1...3 it reads as the first level and stays stored until the user moves the slider.
    rig.defaults.setInteger(MendraSettings::firstPassKey, 7);
    EXPECT_EQ(level.position(), 0);
    EXPECT_EQ(rig.defaults.integer(MendraSettings::firstPassKey), 7);
    level.slideTo(0.2);
    EXPECT_EQ(rig.defaults.integer(MendraSettings::firstPassKey), 1);
}

TEST(SettingsForm, EveryFixLevelIsReachedFromTheKeyboard)
{
    Rig rig;
    auto form = rig.form();
    FixLevelChoice& level = *form->fixLevel();
    struct Row {
        int from;
        int key;
        int to;
    };
    const Row rows[] = {
        {1, Qt::Key_Left, 0},     {1, Qt::Key_Right, 2},  {0, Qt::Key_Left, 0},      {2, Qt::Key_Right, 2},
        {1, Qt::Key_Down, 0},     {1, Qt::Key_Up, 2},     {1, Qt::Key_PageDown, 0},  {1, Qt::Key_PageUp, 2},
        {2, Qt::Key_Home, 0},     {0, Qt::Key_End, 2},
    };
    for (const Row& r : rows) {
        level.choose(r.from);
        EXPECT_TRUE(level.key(r.key)) << r.key;
        EXPECT_EQ(level.position(), r.to) << r.from << " " << r.key;
        EXPECT_EQ(rig.defaults.integer(MendraSettings::firstPassKey), r.to + 1) << r.key;
    }
    level.choose(1);
    EXPECT_FALSE(level.key(Qt::Key_A));
    EXPECT_FALSE(level.key(Qt::Key_Tab)) << "Tab moves the focus on";
    EXPECT_EQ(level.position(), 1);
}

TEST(SettingsForm, MilestoneNotificationsAskTheNotificationServiceOnEverySwitchOn)
{
    Rig rig;
    rig.defaults.setBool(MendraSettings::milestoneNotificationsKey, true);
    auto form = rig.form();
    PreferenceSwitch& milestones = *form->milestones();
    EXPECT_TRUE(milestones.on());
    EXPECT_EQ(rig.notifier.permissionRequests, 0) << "not for the value the window opens with";

    milestones.setOn(false);
    EXPECT_EQ(rig.notifier.permissionRequests, 0) << "switching off asks nothing";
    milestones.setOn(true);
    EXPECT_EQ(rig.notifier.permissionRequests, 1);
    EXPECT_TRUE(rig.defaults.boolValue(MendraSettings::milestoneNotificationsKey)) << "the answer changes nothing";
    milestones.setOn(true);
    EXPECT_EQ(rig.notifier.permissionRequests, 1) << "no change, no request";
    milestones.setOn(false);
    milestones.setOn(true);
    EXPECT_EQ(rig.notifier.permissionRequests, 2);
}

TEST(SettingsForm, TheLoginSwitchTheShortcutAndTheTexts)
{
    Rig rig;
    rig.shortcuts.shortcuts.insert(ShortcutRegistry::Name::fixSelection, HotkeyCombo::primary());
    auto form = rig.form(KeyboardFamily::iso);
    EXPECT_EQ(form->title(), QStringLiteral("Corvane Settings"));
    EXPECT_EQ(form->shortcutLabel(), QStringLiteral("Shortcut:"));
    EXPECT_EQ(form->dictionaryHeader(), QStringLiteral("Your dictionary"));
    EXPECT_TRUE(form->fixLevelFooter().startsWith("Tap again on the fixed text to go one step deeper"));
    EXPECT_TRUE(form->dictionaryFooter().contains("Your list stays on this computer;"));
    EXPECT_TRUE(form->notificationsFooter().startsWith("Off by default."));
    // The streak's other place on this desktop is the tray icon's menu; there is no menu bar.
    EXPECT_TRUE(form->notificationsFooter().contains("always in the tray menu and in Home"));
    EXPECT_FALSE(form->notificationsFooter().contains("menu bar"));

    EXPECT_EQ(form->launchAtLogin()->label(), QStringLiteral("Start Corvane when you log in"));
    EXPECT_TRUE(form->launchAtLogin()->on());
    form->launchAtLogin()->setOn(false);
    EXPECT_EQ(rig.defaults.boolean(LaunchAtLogin::wantedKey), false);

    // A shortcut recorded elsewhere shows in the field.
    EXPECT_EQ(form->shortcut()->text(), QStringLiteral("Ctrl+Alt+G"));
    QSignalSpy shown(form->shortcut(), &ShortcutRecorder::changed);
    rig.shortcuts.shortcuts.insert(ShortcutRegistry::Name::fixSelection, HotkeyCombo{40, 0x1800});
    ShortcutStore::write(rig.defaults, ShortcutRegistry::Name::fixSelection, HotkeyCombo{40, 0x1800});
    EXPECT_EQ(shown.count(), 1);
    EXPECT_EQ(form->shortcut()->text(), QStringLiteral("Ctrl+Alt+K"));
}

// A word added while the disk is full shows as added, and a line above the form says where it cannot be saved,
// until it is.
TEST(SettingsForm, ChangesThatCannotBeSavedAreShownAboveTheForm)
{
    QTemporaryDir dir;
    fakes::RecordingLogSink storeLog;
    JsonFilePreferenceStore file(dir.filePath(QStringLiteral("mendra/preferences.json")),
                                 Logger(storeLog, LogCategory::app));
    Rig rig;
    rig.store = &file;
    const auto form = rig.form();
    QSignalSpy spy(form.get(), &SettingsForm::saveProblemChanged);
    EXPECT_EQ(form->saveProblem(), QString());
    {
        const testsupport::FullDisk full;
        form->dictionary()->edit()->setDraft(QStringLiteral("Corvane"));
        form->dictionary()->edit()->add();
    }
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(form->saveProblem(), MendraSettings::saveProblem(file));
    EXPECT_TRUE(form->saveProblem().contains(QFileInfo(dir.path()).fileName()));
    EXPECT_EQ(MendraSettings::keepWords(file), QStringList{QStringLiteral("Corvane")});

    file.flush();
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(form->saveProblem(), QString());
}
