#pragma once
#include "fix/Settings.h"
#include "setup/SetupFlow.h"
#include "triggers/Trigger.h"

#include <QList>
#include <QString>

#include <optional>

namespace mendra {

// The shortcut step's picture: one large key cap of the trigger being chosen, lit while the user presses it, the
// instruction for it, and a card of the keys that suit this keyboard with the chosen one emphasised. It reads the
// setup flow as the user presses keys.
struct ShortcutIllustration {
    // The key trigger in effect when the stored choice is a key trigger.
    std::optional<TriggerSpec> current;
    KeyboardKind keyboard = KeyboardKind::other;
    TapTrigger stored = TapTrigger::key;
    // The family chooses whether the section key is suggested; the layout names it.
    KeyboardLayout layout;

    // The big cap goes out this long after a press, and a playing picture looks this often.
    static constexpr double tick = 0.1;
    static constexpr double capHeight = 90;

    // The key the card emphasises: the flow's candidate, else the current key, else the section key when that is
    // the stored choice.
    std::optional<TriggerSpec> marked(const SetupFlow& flow) const;
    // The instruction for the candidate, else the current key, else the stored choice; "press your shortcut"
    // while the trigger is off.
    QString shownLine(const SetupFlow& flow) const;
    // The key on the big cap: the candidate, else the current key. Without one the cap shows the stored choice.
    std::optional<TriggerSpec> bigCap(const SetupFlow& flow) const;
    // The big cap is down for a while after each press the flow records.
    static bool down(const SetupFlow& flow, double now) { return flow.keyIsDown(now); }

    struct GoodKey {
        TriggerSpec spec;
        QString cap;   // the key's name on the cap
        QString label; // its instruction, read out
        QString mode;  // "tap", "double-tap" or "press"
        bool marked = false;
        bool operator==(const GoodKey&) const = default;
    };
    // The suggested keys for this keyboard; the section key once the keyboard is ISO or the key was seen, F18 once
    // it was seen.
    QList<GoodKey> goodKeys(const SetupFlow& flow) const;

    static QString cardTitle();
    // What a screen reader reads for the whole picture: the instruction, then the good keys.
    QString accessibilityLabel(const SetupFlow& flow) const;
};

} // namespace mendra
