#pragma once
#include "install/LaunchAtLoginToggle.h"
#include "install/LoginItemService.h"
#include "settings/DictionaryEditorModel.h"
#include "settings/FixLevelChoice.h"
#include "support/Logger.h"
#include "support/PreferenceChoice.h"
#include "support/PreferenceStore.h"
#include "support/PreferenceSwitch.h"
#include "triggers/ShortcutRecorder.h"
#include "triggers/ShortcutRegistry.h"
#include "words/MilestoneNotifier.h"

#include <QObject>

namespace mendra {

// Everything the Settings window shows, in its six sections: the trigger and the fix shortcut, the language, the
// first fix level, the personal dictionary, the options, and milestone notifications. Each control is bound
// straight to its preference (or to the shortcut registry, or the login item), takes effect at once and follows
// changes made elsewhere; there is nothing to save. While changes cannot be written, a line above says so. The
// keyboard is the builder's, and follows setLayout(). Built once per run and kept with its window. GUI thread only.
class SettingsForm final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(PreferenceChoice* trigger READ trigger CONSTANT)
    Q_PROPERTY(QString shortcutLabel READ shortcutLabel CONSTANT)
    Q_PROPERTY(ShortcutRecorder* shortcut READ shortcut CONSTANT)
    Q_PROPERTY(QString triggerFooter READ triggerFooter NOTIFY layoutChanged)
    Q_PROPERTY(PreferenceChoice* language READ language CONSTANT)
    Q_PROPERTY(FixLevelChoice* fixLevel READ fixLevel CONSTANT)
    Q_PROPERTY(QString fixLevelFooter READ fixLevelFooter CONSTANT)
    Q_PROPERTY(QString dictionaryHeader READ dictionaryHeader CONSTANT)
    Q_PROPERTY(DictionaryEditorModel* dictionary READ dictionary CONSTANT)
    Q_PROPERTY(PreferenceSwitch* offerKeepMine READ offerKeepMine CONSTANT)
    Q_PROPERTY(QString dictionaryFooter READ dictionaryFooter CONSTANT)
    Q_PROPERTY(PreferenceSwitch* showStatus READ showStatus CONSTANT)
    Q_PROPERTY(PreferenceSwitch* sound READ sound CONSTANT)
    Q_PROPERTY(LaunchAtLoginToggle* launchAtLogin READ launchAtLogin CONSTANT)
    Q_PROPERTY(PreferenceSwitch* milestones READ milestones CONSTANT)
    Q_PROPERTY(QString notificationsFooter READ notificationsFooter CONSTANT)
    // Empty while every change is saved.
    Q_PROPERTY(QString saveProblem READ saveProblem NOTIFY saveProblemChanged)

public:
    struct Services {
        PreferenceStore* defaults = nullptr;
        ShortcutRegistry* shortcuts = nullptr;
        LoginItemService* loginItem = nullptr;
        MilestoneNotifier* notifier = nullptr;
        LogSink* log = nullptr; // the login switch logs a failed change in the install area
        KeyboardLayout layout;
        KeyboardKind keyboard = KeyboardKind::other;
        ShortcutRecorder::KeyTranslator translateKey;
    };

    explicit SettingsForm(const Services& services, QObject* parent = nullptr);

    QString title() const;
    PreferenceChoice* trigger() { return &trigger_; }
    QString shortcutLabel() const;
    ShortcutRecorder* shortcut() { return &shortcut_; }
    QString triggerFooter() const;
    PreferenceChoice* language() { return &language_; }
    FixLevelChoice* fixLevel() { return &fixLevel_; }
    QString fixLevelFooter() const;
    QString dictionaryHeader() const;
    DictionaryEditorModel* dictionary() { return &dictionary_; }
    PreferenceSwitch* offerKeepMine() { return &offerKeepMine_; }
    QString dictionaryFooter() const;
    PreferenceSwitch* showStatus() { return &showStatus_; }
    PreferenceSwitch* sound() { return &sound_; }
    LaunchAtLoginToggle* launchAtLogin() { return &launchAtLogin_; }
    PreferenceSwitch* milestones() { return &milestones_; }
    QString notificationsFooter() const;
    QString saveProblem() const;

    const KeyboardLayout& layout() const { return layout_; }
    // Another layout: the section key's name in the trigger picker and its footer follows.
    void setLayout(const KeyboardLayout& layout);

signals:
    void layoutChanged();
    void saveProblemChanged();

private:
    const PreferenceStore& defaults_;
    KeyboardLayout layout_;
    KeyboardKind keyboard_;
    PreferenceChoice trigger_;
    ShortcutRecorder shortcut_;
    PreferenceChoice language_;
    FixLevelChoice fixLevel_;
    DictionaryEditorModel dictionary_;
    PreferenceSwitch offerKeepMine_;
    PreferenceSwitch showStatus_;
    PreferenceSwitch sound_;
    LaunchAtLoginToggle launchAtLogin_;
    PreferenceSwitch milestones_;
};

} // namespace mendra
