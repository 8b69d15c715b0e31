/*
 * Builds the controls of the Settings window over services the caller owns, and wires up what the
 * controls do not do alone. Each control gets its preference, service or item list in the
 * constructor; the form adds the shortcut refresh, the permission request and the save-problem
 * signal. A new keyboard layout comes in through setLayout(), which renames the trigger items and
 * signals that the footer must be read again.
 */
#include "settings/SettingsForm.h"

#include "fix/Settings.h"
#include "install/LaunchAtLogin.h"
#include "settings/SettingsCopy.h"
#include "triggers/ShortcutStore.h"

namespace mendra {

namespace {

// Used both to build the picker and to relabel it; both runs follow allCases(), so labels line up
// with items by position.
QList<PreferenceChoice::Item> triggerItems(const KeyboardLayout& layout, KeyboardKind keyboard)
{
    QList<PreferenceChoice::Item> items;
    for (const TapTrigger trigger : TapTrigger::allCases())
        items.append({trigger.rawValue(), trigger.label(layout, keyboard)});
    return items;
}

QList<PreferenceChoice::Item> languageItems()
{
    QList<PreferenceChoice::Item> items;
    for (const FixLanguage language : FixLanguage::allCases())
        items.append({language.rawValue(), language.displayName()});
    return items;
}

} // namespace

// defaults, shortcuts, loginItem and log are dereferenced here, so they must be set although
// Services starts them as null.
SettingsForm::SettingsForm(const Services& services, QObject* parent)
    : QObject(parent),
      defaults_(*services.defaults),
      layout_(services.layout),
      keyboard_(services.keyboard),
      trigger_(*services.defaults, MendraSettings::tapTriggerKey, triggerItems(services.layout, services.keyboard),
               TapTrigger(TapTrigger::option).rawValue(), SettingsCopy::fixSelectionLabel),
      shortcut_(*services.shortcuts, ShortcutRegistry::Name::fixSelection, services.keyboard, services.translateKey),
      // "Auto-detect", a divider, then the languages a fix may be asked in.
      language_(*services.defaults, MendraSettings::languageKey, languageItems(),
                FixLanguage(FixLanguage::auto_).rawValue(), SettingsCopy::languageLabel, 0),
      fixLevel_(*services.defaults),
      dictionary_(DictionaryStore(*services.defaults)),
      offerKeepMine_(*services.defaults, MendraSettings::offerKeepMineKey, &MendraSettings::offerKeepMine,
                     SettingsCopy::offerKeepMineLabel),
      showStatus_(*services.defaults, MendraSettings::showStatusKey, &MendraSettings::showStatus,
                  SettingsCopy::showStatusLabel),
      sound_(*services.defaults, MendraSettings::soundKey, &MendraSettings::soundOnDone, SettingsCopy::soundLabel),
      launchAtLogin_(*services.loginItem, *services.defaults, Logger(*services.log, LogCategory::install),
                     LaunchAtLogin::toggleLabel()),
      milestones_(*services.defaults, MendraSettings::milestoneNotificationsKey,
                  &MendraSettings::milestoneNotifications, SettingsCopy::milestonesLabel)
{
    // Asking changes nothing: the switch stays on whatever the answer, which only goes to the log.
    MilestoneNotifier* notifier = services.notifier;
    // Captures the pointer itself, because services is only a reference to the caller's struct,
    // which may be gone when the switch is used.
    milestones_.switchedOn = [notifier] { notifier->requestPermission(); };
    const QString shortcutKey = ShortcutStore::key(ShortcutRegistry::Name::fixSelection);
    // The recorder is given the registry, not the preferences, so a shortcut stored from elsewhere
    // has to be passed on to it by key.
    connect(services.defaults, &PreferenceStore::changed, &shortcut_, [this, shortcutKey](const QString& key) {
        if (key == shortcutKey)
            shortcut_.refresh();
    });
    connect(services.defaults, &PreferenceStore::saveProblemChanged, this, &SettingsForm::saveProblemChanged);
    // The children are members: they are destroyed before the QObject base and leave its child
    // list then, so the parent never deletes them a second time.
    for (QObject* child : std::initializer_list<QObject*>{&trigger_, &shortcut_, &language_, &fixLevel_,
                                                          &dictionary_, &offerKeepMine_, &showStatus_, &sound_,
                                                          &launchAtLogin_, &milestones_})
        child->setParent(this);
}

QString SettingsForm::title() const
{
    return SettingsCopy::title();
}

QString SettingsForm::saveProblem() const
{
    return MendraSettings::saveProblem(defaults_).value_or(QString());
}

QString SettingsForm::shortcutLabel() const
{
    return SettingsCopy::shortcutLabel;
}

void SettingsForm::setLayout(const KeyboardLayout& layout)
{
    if (layout == layout_)
        return;
    // Stored before the labels are built and the signal is sent, since the new labels and
    // triggerFooter() are both made from layout_.
    layout_ = layout;
    QStringList labels;
    for (const PreferenceChoice::Item& item : triggerItems(layout_, keyboard_))
        labels << item.label;
    trigger_.setLabels(labels);
    emit layoutChanged();
}

QString SettingsForm::triggerFooter() const
{
    return SettingsCopy::triggerFooter(layout_);
}

QString SettingsForm::fixLevelFooter() const
{
    return SettingsCopy::fixLevelFooter();
}

QString SettingsForm::dictionaryHeader() const
{
    return SettingsCopy::dictionaryHeader;
}

QString SettingsForm::dictionaryFooter() const
{
    return SettingsCopy::dictionaryFooter();
}

QString SettingsForm::notificationsFooter() const
{
    return SettingsCopy::notificationsFooter();
}

} // namespace mendra
