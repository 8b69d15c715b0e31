#pragma once
#include "triggers/ModifierGestureDetector.h"
#include "triggers/Trigger.h"

#include <QSet>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace mendra {

// The recorder's verdict on one attempt.
class RecorderResult {
public:
    enum class Kind { refused, candidate, confirmed, none };

    static RecorderResult refused(QString reason) { return {Kind::refused, std::move(reason), {}, {}}; }
    static RecorderResult candidate(TriggerSpec spec, std::optional<QString> warning)
    {
        return {Kind::candidate, {}, spec, std::move(warning)};
    }
    static RecorderResult confirmed(TriggerSpec spec) { return {Kind::confirmed, {}, spec, {}}; }
    static RecorderResult none() { return {Kind::none, {}, {}, {}}; }

    Kind kind() const { return kind_; }
    // Why a refused attempt was refused.
    const QString& reason() const { return reason_; }
    // The trigger of a candidate or a confirmation.
    const std::optional<TriggerSpec>& spec() const { return spec_; }
    const std::optional<QString>& warning() const { return warning_; }
    // For test output.
    QString description() const;

    bool operator==(const RecorderResult&) const = default;

private:
    RecorderResult(Kind kind, QString reason, std::optional<TriggerSpec> spec, std::optional<QString> warning)
        : kind_(kind), reason_(std::move(reason)), spec_(spec), warning_(std::move(warning))
    {
    }
    Kind kind_;
    QString reason_;
    std::optional<TriggerSpec> spec_;
    std::optional<QString> warning_;
};

// Judges the keys and gestures the user offers as a new trigger: refuses keys that would make a poor trigger,
// ignores what is no attempt, and makes the rest a candidate that the same attempt again confirms.
struct TriggerRecorder {
    // Keys that move the caret, end a line or delete: never a trigger.
    static inline const QSet<quint16> refusedCodes{36, 48, 49, 51, 53, 76, 117, 123, 124, 125, 126};
    // Keys every program needs as well: Insert (where Help sits), Home, Page Up, End, Page Down, and the keypad's
    // digits and decimal point, which move the caret while Num Lock is off and type while it is on (a grab of the
    // key takes both).
    static inline const QSet<quint16> editingCodes{114, 115, 116, 119, 121, 65, 82, 83, 84, 85, 86, 87, 88, 89, 91, 92};
    // The ISO section key and the ANSI grave key: one key in two places.
    static inline const QSet<quint16> sectionCodes{10, 50};
    // What a section key types on the layouts where it is one.
    static inline const QSet<QString> sectionCharacters{QStringLiteral("\u00A7"), QStringLiteral("\u00B1")};
    static inline const QString typesText = QStringLiteral("That key types text. Pick one you never type with.");
    static inline const QString capsLockText =
        QStringLiteral("Caps Lock also switches capitals on and off. Pick another key.");
    // A key another program of the desktop keeps for itself (a screenshot tool's Print key): it never comes
    // through to a press trigger.
    static inline const QString heldText = QStringLiteral("Your desktop already uses that key. Pick another key.");
    static inline const QString fnWarning = QStringLiteral("fn also starts Dictation on a Mac keyboard.");
    static inline const QString brightnessWarning =
        QStringLiteral("F14 and F15 change the screen brightness on a Mac keyboard.");

    explicit TriggerRecorder(KeyboardKind kind) : kind(kind) {}

    // A key that would be lost to every other program as a trigger of its own: one that types (`character` holds
    // a scalar that is no control or format character), ends a line, deletes, moves the caret or edits.
    static bool keepsForTyping(quint16 code, const std::optional<QString>& character);

    // One key-down seen while recording: its code, the flags word, whether it repeats, what it types.
    RecorderResult keyDown(quint16 code, EventFlags flags, bool isRepeat, const std::optional<QString>& character,
                           const TriggerSpec& current);
    RecorderResult gesture(const ModifierGesture& gesture, const TriggerSpec& current);
    // Caps Lock pressed while recording.
    static RecorderResult capsLock() { return RecorderResult::refused(capsLockText); }
    // Confirms the trigger when it is the current trigger or the waiting candidate; else makes it the candidate.
    RecorderResult offer(const TriggerSpec& spec, const TriggerSpec& current);
    void reset() { candidate.reset(); }

    std::optional<TriggerSpec> candidate;
    KeyboardKind kind;

    bool operator==(const TriggerRecorder&) const = default;

private:
    std::optional<QString> warning(const TriggerSpec& spec) const;
};

} // namespace mendra
