/*
 * Registers pictures of the Settings window, each described by a State that its render function
 * holds by value. When that function runs, settingsWindow() fills a preference store in memory,
 * builds the services and the form over it, lets the state act on the form, and only then opens
 * the window and grabs it. Every picture gets its own store, form and window; the engine and its
 * log sink are shared.
 */
#include "ScreenCatalog.h"

#include "drawing/Palette.h"
#include "install/XdgAutostartService.h"
#include "keyboard/X11KeyCodes.h"
#include "keyboard/X11ShortcutRegistry.h"
#include "settings/SettingsWindow.h"
#include "views/ViewContext.h"

#include "fix/Settings.h"
#include "install/DesktopEntry.h"
#include "install/LaunchAtLogin.h"
#include "settings/SettingsForm.h"
#include "support/MemoryPreferenceStore.h"
#include "triggers/ShortcutStore.h"
#include "words/MilestoneNotifier.h"

#include <QDir>
#include <QFile>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTemporaryDir>

namespace mendra::screens {

namespace {

// Nothing is asked of the notification service while a picture is drawn.
class SilentNotifier final : public MilestoneNotifier {
public:
    void requestPermission() override {}
    void post(const QString&) override {}
};

// Preferences in memory that, when given a folder, say they cannot be written there now.
class DrawnPreferences final : public PreferenceStore {
public:
    explicit DrawnPreferences(std::optional<QString> unsaved) : unsaved_(std::move(unsaved)) {}
    QVariant object(const QString& key) const override { return memory_.object(key); }
    QStringList keys() const override { return memory_.keys(); }
    // Only reports the folder. Values still go into memory_, so a picture can show stored
    // preferences and the notice about unsaved changes together.
    std::optional<QString> unsavedFolder() const override { return unsaved_; }

protected:
    void storeValue(const QString& key, const QVariant& value) override { memory_.setObject(key, value); }
    bool removeValue(const QString& key) override
    {
        // Has to look before removing, as the result tells the caller whether there was a value.
        const bool had = memory_.contains(key);
        memory_.remove(key);
        return had;
    }

private:
    MemoryPreferenceStore memory_;
    std::optional<QString> unsaved_;
};

// What sets one picture apart. A default State has an ANSI board, no stored preferences, no
// autostart entry, no picker open and no unsaved folder.
struct State {
    KeyboardLayout layout = KeyboardFamily::ansi;
    KeyboardKind keyboard = KeyboardKind::other;
    QVariantMap preferences;
    std::function<void(SettingsForm&)> prepare; // typed words, a recording, ...
    QString openPicker;                         // the objectName of a picker to show open
    QByteArray autostartEntry;                  // the autostart entry there is, when there is one
    std::optional<QString> unsavedFolder;       // where changes cannot be written now
};

// Makes distinct words, Word1 to Word1000 for a count of 1000, so the list has no duplicates in
// it.
QStringList words(int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list.append(QStringLiteral("Word%1").arg(i + 1));
    return list;
}

// The whole Settings window in `state`, over preferences of its own.
ViewSnapshot::Snapshot settingsWindow(QQmlEngine& engine, const State& state)
{
    // The services, the form and the window below work on this store and on each other through
    // references and plain pointers. Locals are destroyed in reverse order, so the window goes
    // first and the store last; keep the declarations in this order.
    DrawnPreferences defaults(state.unsavedFolder);
    // Filled before the registry and the form are built, so that anything they read while being
    // constructed is already there.
    for (auto it = state.preferences.cbegin(); it != state.preferences.cend(); ++it)
        defaults.setObject(it.key(), it.value());
    // The engine must already have a view context, as its sink is used at once.
    LogSink& sink = ViewContext::of(&engine)->sink();
    X11ShortcutRegistry shortcuts(defaults, Logger(sink, LogCategory::app));
    // Deletes its folder, with the entry in it, when the function returns, which is after the
    // picture has been grabbed.
    QTemporaryDir autostart;
    if (!state.autostartEntry.isEmpty()) {
        // The file closes at the end of this block, so the whole entry is on disk before the
        // service below can read it.
        QFile entry(autostart.filePath(QStringLiteral("mendra.desktop")));
        if (entry.open(QIODevice::WriteOnly))
            entry.write(state.autostartEntry);
    }
    // Without an entry the service is pointed at a folder name under the temporary directory that
    // this code does not create. Either way the picture does not depend on the autostart folder of
    // the user who runs the tool.
    XdgAutostartService loginItem(QStringLiteral("/opt/Corvane/bin/mendra"),
                                  state.autostartEntry.isEmpty() ? QDir::tempPath() + "/no-autostart" : autostart.path());
    SilentNotifier notifier;
    SettingsForm::Services services;
    services.defaults = &defaults;
    services.shortcuts = &shortcuts;
    services.loginItem = &loginItem;
    services.notifier = &notifier;
    services.log = &sink;
    services.layout = state.layout;
    services.keyboard = state.keyboard;
    // X key codes fit in 8 bits, so the scan code is narrowed before the lookup: 38 stays 38, and
    // 294 would become 38 too. A key without a counterpart in this keyboard family gives nullopt.
    services.translateKey = [family = state.layout.family](quint32 scanCode) -> std::optional<quint16> {
        const auto code = X11KeyCodes::virtualKeyCode(XKeyCode(quint8(scanCode)), family);
        return code ? std::optional<quint16>(code->value) : std::nullopt;
    };
    SettingsForm form(services);
    // Runs before the window is made, so the window loads with the form already in the state to be
    // drawn.
    if (state.prepare)
        state.prepare(form);

    SettingsWindow window(engine, form, false);
    ViewSnapshot::Snapshot snapshot;
    snapshot.errors = window.loadErrors();
    // With no root object there is nothing to grab. The image stays null, which main() counts as a
    // failed picture, printing the load errors.
    if (!window.rootObject())
        return snapshot;
    // The name must match the picker's objectName in the QML, and the picker must expose its list
    // as "popup". If either is not found, the picture is drawn with the list closed and no error
    // is reported.
    if (!state.openPicker.isEmpty())
        if (QObject* picker = window.rootObject()->findChild<QObject*>(state.openPicker))
            if (auto* popup = picker->property("popup").value<QObject*>())
                QMetaObject::invokeMethod(popup, "open");
    snapshot.image = ViewSnapshot::grab(window);
    // main() prints this text next to the path of the picture.
    snapshot.label = ViewSnapshot::readableText(window.rootObject());
    return snapshot;
}

} // namespace

void addSettings(Catalog& c)
{
    const QString g = QStringLiteral("settings");
    c.add(g, "window-pc-ansi", [](QQmlEngine& engine) { return settingsWindow(engine, {}); });

    State apple;
    apple.layout = KeyboardFamily::iso;
    apple.keyboard = KeyboardKind::apple;
    apple.preferences = {{MendraSettings::languageKey, QStringLiteral("de")},
                         {MendraSettings::firstPassKey, qlonglong(2)},
                         {MendraSettings::tapTriggerKey, QStringLiteral("key")},
                         {MendraSettings::soundKey, true},
                         {MendraSettings::milestoneNotificationsKey, true},
                         {MendraSettings::keepWordsKey, QStringList{"Corvane", "Anna", "Mendra"}}};
    c.add(g, "window-apple-iso", [apple](QQmlEngine& engine) { return settingsWindow(engine, apple); });

    // A copy in which only the keyboard kind differs. The German state below is copied from this
    // one in turn, so a change to the preferences of `apple` shows in all three pictures.
    State iso = apple;
    iso.keyboard = KeyboardKind::other;
    c.add(g, "window-pc-iso", [iso](QQmlEngine& engine) { return settingsWindow(engine, iso); });

    // A PC board of the ISO family (pc105, as Debian sets it up) with a German layout: the key left of 1 types "^".
    State german = iso;
    german.layout = KeyboardLayout(KeyboardFamily::iso, QStringLiteral("^"));
    // Replaces the copied value "key"; the other preferences stay as they were.
    german.preferences.insert(MendraSettings::tapTriggerKey, QStringLiteral("section"));
    c.add(g, "window-pc-iso-german-layout", [german](QQmlEngine& engine) { return settingsWindow(engine, german); });

    State language;
    language.openPicker = QStringLiteral("languagePicker");
    language.preferences = {{MendraSettings::languageKey, QStringLiteral("nl")}};
    c.add(g, "language-picker-open", [language](QQmlEngine& engine) { return settingsWindow(engine, language); });

    State trigger;
    trigger.openPicker = QStringLiteral("triggerPicker");
    c.add(g, "trigger-picker-open", [trigger](QQmlEngine& engine) { return settingsWindow(engine, trigger); });

    State unknown;
    unknown.preferences = {{MendraSettings::languageKey, QStringLiteral("sv")},
                           {MendraSettings::tapTriggerKey, QStringLiteral("fn")},
                           {MendraSettings::firstPassKey, qlonglong(3)}};
    c.add(g, "window-unknown-choices", [unknown](QQmlEngine& engine) { return settingsWindow(engine, unknown); });

    State recording;
    // The recording has to be started before it can be told of modifiers. No key press follows, so
    // the picture is taken with only Ctrl and Alt reported.
    recording.prepare = [](SettingsForm& form) {
        form.shortcut()->start();
        form.shortcut()->modifiersChanged(int(Qt::ControlModifier | Qt::AltModifier));
    };
    c.add(g, "shortcut-recording", [recording](QQmlEngine& engine) { return settingsWindow(engine, recording); });

    // Ctrl+Alt+K recorded before; then A with Shift pressed while recording.
    State refused;
    refused.preferences = {{ShortcutStore::key(ShortcutRegistry::Name::fixSelection),
                            QVariantMap{{"keyCode", qlonglong(40)}, {"modifiers", qlonglong(0x1800)}}}};
    // The earlier shortcut is already in the preferences when this runs, so the recording starts
    // over an existing one. The key carries Shift as its only modifier.
    refused.prepare = [](SettingsForm& form) {
        form.shortcut()->start();
        form.shortcut()->keyPressed(38, int(Qt::ShiftModifier), false, QStringLiteral("A"));
    };
    c.add(g, "shortcut-refused", [refused](QQmlEngine& engine) { return settingsWindow(engine, refused); });

    State none;
    // Sets an empty map under the shortcut's key, whereas window-pc-ansi sets nothing there. The
    // two pictures therefore show a shortcut stored as empty and one never stored.
    none.preferences = {{ShortcutStore::key(ShortcutRegistry::Name::fixSelection), QVariantMap{}}};
    c.add(g, "shortcut-none", [none](QQmlEngine& engine) { return settingsWindow(engine, none); });

    // The login item could not be changed: the switch stays where the wish is, and says why.
    State login;
    // The message is put straight into the preferences, so no write has to fail for the picture to
    // show it.
    login.preferences = {{LaunchAtLogin::wantedKey, false},
                         {LaunchAtLogin::errorKey, QStringLiteral("cannot write the autostart entry: Permission denied")}};
    c.add(g, "login-item-problem", [login](QQmlEngine& engine) { return settingsWindow(engine, login); });

    // The desktop's startup settings switched the entry off: the switch shows it off, and says where.
    State switchedOff;
    // In a desktop entry, Hidden=true makes the desktop treat the entry as if it were deleted. The
    // line is simply appended, so the generated text has to end with a newline and with its main
    // group last.
    switchedOff.autostartEntry = DesktopEntry::autostartEntry(QStringLiteral("/opt/Corvane/bin/mendra")).toUtf8()
        + "Hidden=true\n";
    c.add(g, "login-item-switched-off-by-the-desktop",
          [switchedOff](QQmlEngine& engine) { return settingsWindow(engine, switchedOff); });

    // The dictionary editor with no words, a few, and a full list.
    State empty;
    c.add(g, "dictionary-empty", [empty](QQmlEngine& engine) { return settingsWindow(engine, empty); });
    State few;
    // The draft added below, Corvane, is already one of these words, so add() meets a duplicate.
    few.preferences = {{MendraSettings::keepWordsKey, QStringList{"Anna", "Corvane", "Mendra"}}};
    few.prepare = [](SettingsForm& form) {
        form.dictionary()->edit()->setDraft(QStringLiteral("Corvane"));
        form.dictionary()->edit()->add();
    };
    c.add(g, "dictionary-few-duplicate", [few](QQmlEngine& engine) { return settingsWindow(engine, few); });
    State full;
    // Corvane is not among Word1 to Word1000, so here add() meets the length of the list and not a
    // duplicate.
    full.preferences = {{MendraSettings::keepWordsKey, words(1000)}};
    full.prepare = [](SettingsForm& form) {
        form.dictionary()->edit()->setDraft(QStringLiteral("Corvane"));
        form.dictionary()->edit()->add();
    };
    c.add(g, "dictionary-full", [full](QQmlEngine& engine) { return settingsWindow(engine, full); });

    // The disk is full: changes stay in memory, and the form says where they cannot be saved.
    State unsaved;
    // The store only reports this folder and never opens it, so it need not exist. The path
    // depends on the home folder of whoever runs the tool.
    unsaved.unsavedFolder = QDir::homePath() + QStringLiteral("/.config/mendra");
    unsaved.preferences = {{MendraSettings::keepWordsKey, QStringList{"Anna", "Corvane"}}};
    c.add(g, "changes-not-saved", [unsaved](QQmlEngine& engine) { return settingsWindow(engine, unsaved); });
}

} // namespace mendra::screens
