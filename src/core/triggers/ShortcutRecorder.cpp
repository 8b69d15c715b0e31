/*
 * Records one shortcut from the keyboard. keyPressed() translates the key, judge() sorts the press
 * into an attempt without changing the recorder, and take() tries to register a chord. A refusal
 * leaves its reason in note_ and recording goes on, so another key can be tried; success, cancel
 * and clear end it. Changes are announced with changed(), after which text() gives the held
 * modifiers, the waiting text or the registered shortcut.
 */
#include "triggers/ShortcutRecorder.h"

#include "shell/Brand.h"
#include "triggers/ShortcutConflict.h"
#include "triggers/TriggerRecorder.h"

namespace mendra {

namespace {

constexpr quint16 escapeKey = 53;
constexpr quint16 backspaceKey = 51;
constexpr quint16 forwardDeleteKey = 117;
// Control, Option and Command: any of them makes a key press a shortcut; Shift alone does not.
constexpr EventFlags chordBits = TriggerKeys::controlBit | TriggerKeys::optionBit | TriggerKeys::commandBit;

int carbonModifiers(EventFlags flags)
{
    // Control and Option together give 0x1000 | 0x800 = 0x1800. Flags other than these four are
    // dropped.
    int bits = 0;
    if (flags & TriggerKeys::controlBit)
        bits |= HotkeyCombo::control;
    if (flags & TriggerKeys::optionBit)
        bits |= HotkeyCombo::option;
    if (flags & TriggerKeys::shiftBit)
        bits |= HotkeyCombo::shift;
    if (flags & TriggerKeys::commandBit)
        bits |= HotkeyCombo::command;
    return bits;
}

ShortcutAttempt refused(const QString& reason)
{
    return {ShortcutAttempt::Kind::refused, reason, std::nullopt};
}

} // namespace

QString ShortcutRecorder::ownShortcutText(const HotkeyCombo& combo, KeyboardKind kind)
{
    return combo.displayText(kind) + QStringLiteral(" is already used by ") + Brand::name + u'.';
}

QString ShortcutRecorder::unusableText(const HotkeyCombo& combo, KeyboardKind kind)
{
    return combo.displayText(kind) + QStringLiteral(" can't be used as a shortcut here.");
}

ShortcutRecorder::ShortcutRecorder(ShortcutRegistry& registry, ShortcutRegistry::Name name, KeyboardKind kind,
                                   KeyTranslator translate, QObject* parent)
    : QObject(parent), registry_(registry), name_(name), kind_(kind), translate_(std::move(translate))
{
}

ShortcutAttempt ShortcutRecorder::judge(quint16 code, EventFlags flags, bool isRepeat,
                                        const std::optional<QString>& characters)
{
    // Repeats and modifier keys pressed alone decide nothing; the chord is judged when its main
    // key goes down.
    if (isRepeat || TriggerKeys::modifierBits(code))
        return {};
    if (code == TriggerKeys::capsLock)
        return refused(TriggerRecorder::capsLockText);
    // This test must precede those for Escape and the delete keys: Control-Escape is a chord to
    // record, while Escape without these modifiers cancels.
    if (flags & chordBits)
        return {ShortcutAttempt::Kind::chord, {}, HotkeyCombo{code, carbonModifiers(flags)}};
    if (code == escapeKey)
        return {ShortcutAttempt::Kind::cancel, {}, std::nullopt};
    if (code == backspaceKey || code == forwardDeleteKey)
        return {ShortcutAttempt::Kind::clear, {}, std::nullopt};
    // Without Control, Alt or Super a key that types, ends a line or moves the caret would be lost to every
    // other program.
    if (TriggerRecorder::keepsForTyping(code, characters))
        return refused(TriggerRecorder::typesText);
    // Only a key that is not kept for typing gets here, bare or with Shift, so the modifiers are 0
    // or 0x200.
    return {ShortcutAttempt::Kind::chord, {}, HotkeyCombo{code, carbonModifiers(flags)}};
}

EventFlags ShortcutRecorder::flagsOf(Qt::KeyboardModifiers modifiers)
{
    // Other Qt modifiers, such as the keypad one, set no flag, so they neither make a chord nor
    // show as held.
    EventFlags flags = 0;
    if (modifiers & Qt::ShiftModifier)
        flags |= TriggerKeys::shiftBit;
    if (modifiers & Qt::ControlModifier)
        flags |= TriggerKeys::controlBit;
    if (modifiers & Qt::AltModifier)
        flags |= TriggerKeys::optionBit;
    if (modifiers & Qt::MetaModifier)
        flags |= TriggerKeys::commandBit;
    return flags;
}

QString ShortcutRecorder::text() const
{
    if (recording_) {
        // Key code 0 is only a filler here, since modifierText() gives the modifiers alone.
        const QString held = HotkeyCombo{0, carbonModifiers(held_)}.modifierText(kind_);
        return held.isEmpty() ? waitingText : held + QChar(u'\u2026');
    }
    if (const auto combo = registry_.shortcut(name_))
        return combo->displayText(kind_);
    return noShortcutText;
}

void ShortcutRecorder::start()
{
    // A second start during a recording keeps the held modifiers and the note.
    if (recording_)
        return;
    recording_ = true;
    held_ = 0;
    note_.clear();
    emit changed();
}

void ShortcutRecorder::cancel()
{
    if (recording_)
        stop();
}

void ShortcutRecorder::clear()
{
    // This also works when no recording is running. stop() comes last, so that listeners of
    // changed() find the registry and the note already updated.
    registry_.record(name_, std::nullopt);
    note_.clear();
    stop();
}

bool ShortcutRecorder::keyPressed(quint32 nativeScanCode, int modifiers, bool autoRepeat, const QString& text)
{
    // The result tells whether the key was used: false outside a recording, true for every key
    // during one, refused keys included.
    if (!recording_)
        return false;
    const std::optional<quint16> code = translate_ ? translate_(nativeScanCode) : std::nullopt;
    const EventFlags flags = flagsOf(Qt::KeyboardModifiers(modifiers));
    // A key without a code can't be judged, but its event still brings the modifiers up to date.
    if (!code) {
        modifiersChanged(modifiers);
        return true;
    }
    const ShortcutAttempt attempt =
        judge(*code, flags, autoRepeat, text.isEmpty() ? std::nullopt : std::optional<QString>(text));
    switch (attempt.kind) {
    case ShortcutAttempt::Kind::none:
        modifiersChanged(modifiers);
        break;
    case ShortcutAttempt::Kind::cancel:
        cancel();
        break;
    case ShortcutAttempt::Kind::clear:
        clear();
        break;
    case ShortcutAttempt::Kind::refused:
        note_ = attempt.reason;
        emit changed();
        break;
    case ShortcutAttempt::Kind::chord:
        take(*attempt.combo);
        break;
    }
    return true;
}

void ShortcutRecorder::modifiersChanged(int modifiers)
{
    const EventFlags flags = flagsOf(Qt::KeyboardModifiers(modifiers));
    // Unchanged flags send no signal, so repeats of a held modifier cause no updates.
    if (!recording_ || flags == held_)
        return;
    held_ = flags;
    emit changed();
}

void ShortcutRecorder::take(const HotkeyCombo& combo)
{
    // Pressing the shortcut this name already has counts as success and skips a new registration.
    if (registry_.shortcut(name_) == combo) {
        note_.clear();
        stop();
        return;
    }
    // The program's own shortcuts are compared before registering, so that the note names this
    // program and not another app.
    for (const auto other : {ShortcutRegistry::Name::fixSelection, ShortcutRegistry::Name::boxProbe}) {
        if (other != name_ && registry_.shortcut(other) == combo) {
            note_ = ownShortcutText(combo, kind_);
            emit changed();
            return;
        }
    }
    // Only the answer free ends the recording; the others leave a note and wait for the next key.
    switch (const HotkeyAvailability answer = registry_.record(name_, combo)) {
    case HotkeyAvailability::free:
        note_.clear();
        stop();
        return;
    case HotkeyAvailability::takenByApp:
    case HotkeyAvailability::takenBySystem:
        note_ = ShortcutConflict::takenText(combo, answer, kind_);
        break;
    case HotkeyAvailability::unknown:
        note_ = unusableText(combo, kind_);
        break;
    }
    emit changed();
}

// note_ is left alone: take() and clear() empty it beforehand, while after cancel() the last
// refusal stays until the next start().
void ShortcutRecorder::stop()
{
    recording_ = false;
    held_ = 0;
    emit changed();
}

} // namespace mendra
