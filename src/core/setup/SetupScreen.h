#pragma once
#include "fix/Settings.h"
#include "setup/DesktopAccessibility.h"
#include "setup/SettingsRowIllustration.h"
#include "setup/SetupCopy.h"
#include "setup/SetupFlow.h"
#include "triggers/HotkeyCombo.h"
#include "triggers/Trigger.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace mendra {

// Everything the setup window shows for one state of the setup model: the headline and sentence, the primary
// button, the lines under the sentence, the one secondary control, and what the pictures need. A pure function
// of the model's values, the stored trigger and the keyboard, so the window's decisions are tested without a
// display.
struct SetupScreen {
    // What the screen is computed from.
    struct Inputs {
        SetupFlow flow;
        double now = 0;                    // the model's clock
        bool moving = false;
        std::optional<QString> moveProblem;
        bool ejectHint = false;
        bool restartFailed = false;
        bool menuBarIconHidden = false;
        QString tapRaw;                    // the stored trigger choice; one that names no choice counts as option
        std::optional<TapTrigger> tapOverride;
        TriggerSpec keySpec = TriggerSpec::rightOption(); // the stored key trigger, or its override
        KeyboardLayout layout;
        std::optional<HotkeyCombo> fixShortcut; // the caps of the trigger "off"
        // Programs open now that cannot be read until they are restarted.
        QStringList programsToRestart;
        // The desktop's own switch for accessibility, where it has one.
        std::optional<DesktopAccessibility::Place> accessibilitySwitch;
    };

    // One line under the sentence: a note with a symbol, the help card, or the button that restarts the program.
    struct Extra {
        enum class Kind { note, card, restartButton };
        Kind kind = Kind::note;
        QString symbol; // a note's symbol
        QString text;   // a note's text, a card's title, the button's title
        QString line;   // a card's sentence
        bool operator==(const Extra&) const = default;
    };

    // The control under the primary button.
    enum class Secondary { none, quit, checkAgain, resetTrigger, skipTry, launchAtLogin };

    static SetupScreen of(const Inputs& inputs);

    SetupStep step = SetupStep::move;
    TapTrigger choice = TapTrigger::option;
    // The action phrase of the trigger; nothing while the trigger is off.
    std::optional<QString> gesture;
    SetupScreenCopy copy;
    QString headlinePlain;
    QString headlineItalic;
    QString line;
    // The primary button, absent on the shortcut and try-it steps.
    bool hasPrimary = false;
    QString primaryTitle;
    bool primaryDisabled = false;
    QList<Extra> extras;
    Secondary secondary = Secondary::none;
    QString secondaryTitle;
    // The caps and the key line of the permission and done pictures.
    QStringList demoCaps;
    QString demoKeyLine;
    // Whether the trigger differs from a solo tap of right Option.
    bool keyChanged = true;
    // The permission picture: access granted, and the switch row marked while the help card shows.
    bool granted = false;
    bool highlightFix = false;
    // The switch the permission picture shows: the desktop's own, or the setup's button.
    SettingsRowIllustration::Texts switchRow;
    // The done picture: the tray icon's menu, or, where the icon cannot show, the applications menu the done
    // step's sentence sends the user to.
    bool trayShown = true;

    bool operator==(const SetupScreen&) const = default;
};

} // namespace mendra
