#pragma once
#include "fix/Settings.h"
#include "setup/DesktopAccessibility.h"
#include "setup/SetupFlow.h"
#include "setup/SetupStep.h"
#include "setup/TrySample.h"
#include "triggers/Trigger.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace mendra {

// The four texts of one setup step.
struct SetupScreenCopy {
    QString plain;  // the upright first part of the headline; ends with a space
    QString italic; // the italic rest of the headline
    QString line;   // the sentence under the headline
    QString button; // the primary button's title
    bool operator==(const SetupScreenCopy&) const = default;
};

// Every sentence the setup window shows. Texts are worded for a Linux desktop: the accessibility switch, the
// desktop's settings, the Applications folder the installer copies into, the system tray. A gesture phrase is an
// action followed by the key's words ("tap right Alt"); without one the texts say "press your shortcut".
namespace SetupCopy {

SetupScreenCopy forStep(SetupStep step, const std::optional<QString>& gesture, const std::optional<QString>& keyWords,
                        bool menuBarIconHidden);
// The same, with the phrase of a trigger choice; `key` names the key, or `layout` names the section key.
SetupScreenCopy forStep(SetupStep step, TapTrigger tap, const QString& key);
SetupScreenCopy forStep(SetupStep step, TapTrigger tap, const KeyboardLayout& layout);

// The try-it step's sentence while it celebrates: the gesture phrase never breaks across lines.
QString celebrateLine(const std::optional<QString>& gesture);
QString celebrateLine(TapTrigger tap, const QString& key);
QString celebrateLine(TapTrigger tap, const KeyboardLayout& layout);
// "That's it. " and the same sentence, as plain text.
QString celebrate(const std::optional<QString>& gesture);
QString celebrate(TapTrigger tap, const QString& key);
QString celebrate(TapTrigger tap, const KeyboardLayout& layout);
// Shown once a key is confirmed.
QString gotIt(const QString& gesture);
// The button that goes back to a tap of right Option, named for the keyboard.
QString reset(KeyboardKind keyboard);

// The key's words for the shortcut step's headline; nothing while the trigger is off.
std::optional<QString> headlineKey(TapTrigger tap, const TriggerSpec& spec, KeyboardKind keyboard,
                                   const KeyboardLayout& layout);
// The gesture phrase shown while recording: the candidate's, else the current key's, else the stored choice's.
QString shownTrigger(const std::optional<TriggerSpec>& candidate, const std::optional<TriggerSpec>& current,
                     TapTrigger stored, const KeyboardLayout& layout, KeyboardKind keyboard);

// The permission step's button, which switches accessibility on for the session on every desktop.
QString accessibilityButton();
// The help card of the permission step: the button again, and the desktop's own switch where it has one.
QString fixTitle(FixKind kind, const std::optional<DesktopAccessibility::Place>& place = std::nullopt);
QString fixLine(FixKind kind, const std::optional<DesktopAccessibility::Place>& place = std::nullopt);

// The text with its first letter upper-cased, as a gesture phrase starts a line.
QString capitalised(QString text);

QString demoEyebrow();
QString demoFixed();
// The stale-grant card where the desktop has no switch of its own.
QString staleFixTitle();
QString staleFixLine();
QString restartButton();
QString restartFailed();
QString f18Line();
QString changeShortcut();
QString doneButton();
QString skipTry();
QString help();
QString tapAgain();
QString pressAgain();
QString ejectYourself();
// Reading other programs on Linux: those started before accessibility came on, and Chromium and Electron
// programs, show their text only after a restart. Said where access is asked for; where setup ends, the programs
// still to restart are named, when there are any.
QString restartAppsNote();
// The steps that measure the programs to restart.
bool showsRestartAppsNote(SetupStep step);
// The programs open now that must be restarted to be read: before accessibility is on, those open now (said
// after restartAppsNote); afterwards, those still started before it. A long list ends with how many more.
QString restartAppsLine(const QStringList& programs, bool accessibilityOn);

// The move step's line after a failed move, with the failure's own words between the brackets.
QString moveProblem(const QString& problem);
QString quit();
QString checkAgain();

// Texts that are already correct: the demonstration's fixed sentence, the chat messages, the fixed samples.
QStringList correctTexts();
// The chat message the practice sample answers.
QString slackMessage(TrySample sample);

} // namespace SetupCopy
} // namespace mendra
