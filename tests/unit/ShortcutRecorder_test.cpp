/*
 * Covers a recorded shortcut from key press to stored preference. ShortcutStore keeps one
 * dictionary per name and tells a removed shortcut from one that was never set.
 * ShortcutRecorder::judge sorts a single press into chord, refused, cancel, clear or no attempt,
 * without needing a recorder object. The recorder itself adds the state: after start it takes
 * keys, translates their scan codes, judges them and passes chords or removals to the registry,
 * while text and note tell the user where things stand. A refusal leaves it recording; a recorded
 * chord, a cancel or a clear ends it.
 */
#include "fakes/FakeShortcutRegistry.h"
#include "support/MemoryPreferenceStore.h"
#include "triggers/ShortcutRecorder.h"
#include "triggers/ShortcutStore.h"
#include "triggers/TriggerRecorder.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace mendra;
using Kind = ShortcutAttempt::Kind;
using Name = ShortcutRegistry::Name;

namespace {

constexpr EventFlags shift = TriggerKeys::shiftBit;
constexpr EventFlags control = TriggerKeys::controlBit;
constexpr EventFlags option = TriggerKeys::optionBit;
constexpr EventFlags command = TriggerKeys::commandBit;

// The expected combos use HotkeyCombo's modifier masks, whereas presses given to judge use the
// EventFlags above. The two are separate sets and should not be mixed.
const HotkeyCombo controlOptionK{40, HotkeyCombo::control | HotkeyCombo::option};

// Wraps the text because judge takes optional characters: nullopt stands for a key that delivered
// none.
std::optional<QString> typed(const char16_t* text)
{
    return QString::fromUtf16(text);
}

} // namespace

TEST(ShortcutStore, ReadsWhatItWroteAndLeavesOtherShapesAlone)
{
    MemoryPreferenceStore defaults;
    EXPECT_EQ(ShortcutStore::key(Name::fixSelection), QStringLiteral("MendraShortcut.fixSelection"));
    EXPECT_EQ(ShortcutStore::read(defaults, Name::fixSelection), std::nullopt);
    // With nothing stored, read reports that plainly and current falls back to the default passed
    // in.
    EXPECT_EQ(ShortcutStore::current(defaults, Name::fixSelection, HotkeyCombo::primary()), HotkeyCombo::primary());

    ShortcutStore::write(defaults, Name::fixSelection, controlOptionK);
    EXPECT_EQ(defaults.dictionary(QStringLiteral("MendraShortcut.fixSelection")),
              (QVariantMap{{"keyCode", qlonglong(40)}, {"modifiers", qlonglong(0x1800)}}));
    EXPECT_EQ(ShortcutStore::read(defaults, Name::fixSelection), ShortcutStore::Recorded{controlOptionK});
    // Writing under one name must not make a shortcut appear under another.
    EXPECT_EQ(ShortcutStore::read(defaults, Name::boxProbe), std::nullopt) << "one preference per name";

    // Removal writes an empty dictionary instead of deleting the entry. If the entry were deleted,
    // current would return the default again and the removed shortcut would come back.
    ShortcutStore::write(defaults, Name::fixSelection, std::nullopt);
    EXPECT_EQ(defaults.dictionary(QStringLiteral("MendraShortcut.fixSelection")), QVariantMap{});
    EXPECT_EQ(ShortcutStore::current(defaults, Name::fixSelection, HotkeyCombo::primary()), std::nullopt)
        << "a removed shortcut is no shortcut, not the default";

    // A value is accepted only as a whole: exactly two integer fields, a code from 0 to 127 and no
    // bits beyond the four modifiers. So 40.0 fails for being a double although its value fits,
    // and 0x400 fails because no modifier uses it. Everything else reads as if nothing were
    // stored, and the default applies.
    const struct {
        const char* name;
        QVariant stored;
    } unreadable[] = {
        {"a string", QStringLiteral("Ctrl+Alt+K")},
        {"a code that is no integer", QVariantMap{{"keyCode", 40.0}, {"modifiers", qlonglong(0x1800)}}},
        {"a code past the last key", QVariantMap{{"keyCode", qlonglong(128)}, {"modifiers", qlonglong(0)}}},
        {"a negative code", QVariantMap{{"keyCode", qlonglong(-1)}, {"modifiers", qlonglong(0)}}},
        {"a modifier bit of no modifier", QVariantMap{{"keyCode", qlonglong(40)}, {"modifiers", qlonglong(0x400)}}},
        {"a missing field", QVariantMap{{"keyCode", qlonglong(40)}}},
        {"a field too many", QVariantMap{{"keyCode", qlonglong(40)}, {"modifiers", qlonglong(0)}, {"x", true}}},
    };
    for (const auto& c : unreadable) {
        SCOPED_TRACE(c.name);
        // Stored directly, since ShortcutStore::write takes a combo and could not produce these
        // shapes.
        defaults.setObject(ShortcutStore::key(Name::fixSelection), c.stored);
        EXPECT_EQ(ShortcutStore::read(defaults, Name::fixSelection), std::nullopt);
        EXPECT_EQ(ShortcutStore::current(defaults, Name::fixSelection, HotkeyCombo::primary()),
                  HotkeyCombo::primary());
        // Reading has no side effect: a value it can't understand is not replaced by the default
        // or erased.
        EXPECT_EQ(defaults.object(ShortcutStore::key(Name::fixSelection)), c.stored) << "left as it was";
    }
}

TEST(ShortcutRecorder, JudgesEachKeyPress)
{
    // An attempt holds a kind, a refusal text and a combo; the parts that don't apply stay empty.
    // Shift alone doesn't turn a typing or caret key into a chord: Home is refused bare and End is
    // refused with Shift, but Home with Control is accepted. Function keys, Pause and F18 need no
    // modifier. The key code decides, not the text: Control with K delivers the control character
    // U+000B, yet the combo still holds code 40. An empty attempt means the press is ignored, as
    // for repeats and bare modifier keys.
    const struct {
        const char* name;
        quint16 code;
        EventFlags flags;
        bool repeat;
        std::optional<QString> characters;
        ShortcutAttempt attempt;
    } cases[] = {
        {"a letter with Control and Alt", 40, control | option, false, typed(u"\u000B"),
         {Kind::chord, {}, controlOptionK}},
        {"Shift goes with the chord", 40, control | shift, false, std::nullopt,
         {Kind::chord, {}, HotkeyCombo{40, HotkeyCombo::control | HotkeyCombo::shift}}},
        {"Super alone makes a chord", 5, command, false, typed(u"g"), {Kind::chord, {}, HotkeyCombo{5, 0x100}}},
        {"Return with Control is a chord too", 36, control, false, typed(u"\r"),
         {Kind::chord, {}, HotkeyCombo{36, HotkeyCombo::control}}},
        {"a function key needs no modifier", 96, 0, false, std::nullopt, {Kind::chord, {}, HotkeyCombo{96, 0}}},
        {"nor with Shift", 96, shift, false, std::nullopt, {Kind::chord, {}, HotkeyCombo{96, HotkeyCombo::shift}}},
        {"a letter alone types", 40, 0, false, typed(u"k"), {Kind::refused, TriggerRecorder::typesText, {}}},
        {"a letter with Shift types", 40, shift, false, typed(u"K"), {Kind::refused, TriggerRecorder::typesText, {}}},
        {"Space types", 49, 0, false, typed(u" "), {Kind::refused, TriggerRecorder::typesText, {}}},
        {"Tab ends a field", 48, 0, false, typed(u"\t"), {Kind::refused, TriggerRecorder::typesText, {}}},
        {"an arrow moves the caret", 123, shift, false, std::nullopt,
         {Kind::refused, TriggerRecorder::typesText, {}}},
        {"Home moves the caret", 115, 0, false, std::nullopt, {Kind::refused, TriggerRecorder::typesText, {}}},
        {"End with Shift selects", 119, shift, false, std::nullopt, {Kind::refused, TriggerRecorder::typesText, {}}},
        {"Page Up", 116, 0, false, std::nullopt, {Kind::refused, TriggerRecorder::typesText, {}}},
        {"Page Down", 121, 0, false, std::nullopt, {Kind::refused, TriggerRecorder::typesText, {}}},
        {"Insert switches overwriting", 114, 0, false, std::nullopt, {Kind::refused, TriggerRecorder::typesText, {}}},
        {"keypad 7 with Num Lock off moves to the line's start", 89, 0, false, std::nullopt,
         {Kind::refused, TriggerRecorder::typesText, {}}},
        {"Home with Control is a chord", 115, control, false, std::nullopt,
         {Kind::chord, {}, HotkeyCombo{115, HotkeyCombo::control}}},
        {"Pause needs no modifier", 113, 0, false, std::nullopt, {Kind::chord, {}, HotkeyCombo{113, 0}}},
        {"nor does F18", 79, 0, false, std::nullopt, {Kind::chord, {}, HotkeyCombo{79, 0}}},
        {"Caps Lock", 57, 0, false, std::nullopt, {Kind::refused, TriggerRecorder::capsLockText, {}}},
        {"Escape cancels", 53, 0, false, typed(u"\u001B"), {Kind::cancel, {}, {}}},
        {"Backspace removes the shortcut", 51, 0, false, typed(u"\b"), {Kind::clear, {}, {}}},
        {"so does Delete", 117, shift, false, std::nullopt, {Kind::clear, {}, {}}},
        {"a repeat is no attempt", 40, control | option, true, std::nullopt, {}},
        {"nor is a modifier key", 59, control, false, std::nullopt, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ShortcutRecorder::judge(c.code, c.flags, c.repeat, c.characters), c.attempt);
    }
    // The keypad modifier has no counterpart among the four flags and must be dropped, or a keypad
    // press would carry a bit no combo can hold.
    EXPECT_EQ(ShortcutRecorder::flagsOf(Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier
                                        | Qt::KeypadModifier),
              control | option | shift | command);
}

class ShortcutRecorderFlow : public ::testing::Test {
protected:
    // The body runs after the members are built, so the recorder already exists when the registry
    // receives these two shortcuts.
    ShortcutRecorderFlow()
    {
        registry.shortcuts.insert(Name::fixSelection, HotkeyCombo::primary());
        registry.shortcuts.insert(Name::boxProbe, ShortcutRegistry::boxProbeDefault);
    }

    // X keycodes as the field reports them, read as the keys in the same place.
    static std::optional<quint16> translate(quint32 scanCode)
    {
        // Only the keys these tests press have an entry. Others, such as 99, give nullopt, which
        // stands for a key without a known place.
        switch (scanCode) {
        case 45: return 40;  // K
        case 42: return 5;   // G
        case 33: return 35;  // P
        case 37: return 59;  // left Control
        case 9: return 53;   // Escape
        case 22: return 51;  // Backspace
        case 38: return 0;   // A
        default: return std::nullopt;
        }
    }

    // Sends a press that is not a repeat and returns whether the recorder took the key or let it
    // pass on.
    bool press(quint32 scanCode, Qt::KeyboardModifiers modifiers, const QString& text = {})
    {
        return recorder.keyPressed(scanCode, int(modifiers), false, text);
    }

    // The order of these three matters: the recorder is built on the registry and the spy on the
    // recorder. Destruction runs the other way round, so neither loses what it was built on.
    fakes::FakeShortcutRegistry registry;
    ShortcutRecorder recorder{registry, Name::fixSelection, KeyboardKind::other, &translate};
    QSignalSpy changed{&recorder, &ShortcutRecorder::changed};
};

TEST_F(ShortcutRecorderFlow, RecordsAChordAndHandsItToTheRegistry)
{
    EXPECT_EQ(recorder.text(), QStringLiteral("Ctrl+Alt+G"));
    EXPECT_FALSE(press(45, Qt::ControlModifier | Qt::AltModifier)) << "keys go past it until it records";

    recorder.start();
    EXPECT_TRUE(recorder.recording());
    EXPECT_EQ(recorder.text(), QStringLiteral("Press your shortcut"));
    // A modifier key is taken but is no attempt, so recording goes on. The held modifiers reach
    // the text through modifiersChanged instead, followed by an ellipsis for the key still to
    // come.
    EXPECT_TRUE(press(37, Qt::ControlModifier));
    recorder.modifiersChanged(int(Qt::ControlModifier | Qt::AltModifier));
    EXPECT_EQ(recorder.text(), QStringLiteral("Ctrl+Alt+\u2026"));
    EXPECT_TRUE(press(99, Qt::ControlModifier | Qt::AltModifier)) << "a key without a place is taken and ignored";
    EXPECT_TRUE(recorder.recording());

    // Scan code 45 becomes key 40, and with Control and Alt that is a chord. It goes to the
    // registry and ends the recording, all within this one call.
    EXPECT_TRUE(press(45, Qt::ControlModifier | Qt::AltModifier, QStringLiteral("\u000B")));
    EXPECT_FALSE(recorder.recording());
    EXPECT_EQ(registry.recorded, (QList<std::pair<Name, std::optional<HotkeyCombo>>>{{Name::fixSelection,
                                                                                       controlOptionK}}));
    EXPECT_EQ(recorder.text(), QStringLiteral("Ctrl+Alt+K"));
    EXPECT_TRUE(recorder.note().isEmpty());
    // A lower bound, so an additional change signal does not fail the test.
    EXPECT_GE(changed.count(), 3);

    // Pressing the shortcut it already has changes nothing.
    recorder.start();
    press(45, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_FALSE(recorder.recording());
    // Still one entry: the same chord ends the recording but isn't handed to the registry a second
    // time.
    EXPECT_EQ(registry.recorded.size(), 1);
}

TEST_F(ShortcutRecorderFlow, RefusalsStayUnderTheFieldWhileItKeepsRecording)
{
    // Key code 0 is the real key A, so zero must not be read as no key.
    const HotkeyCombo controlOptionA{0, HotkeyCombo::control | HotkeyCombo::option};
    // These answers decide how the registry responds to each chord. Taken by an app gives the
    // usual conflict message. Unknown is refused too, with a vaguer text, although the conflict
    // check for an existing shortcut lets unknown pass.
    registry.answers.insert(controlOptionK, HotkeyAvailability::takenByApp);
    registry.answers.insert(controlOptionA, HotkeyAvailability::unknown);
    const struct {
        const char* name;
        quint32 key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        QString note;
    } cases[] = {
        {"a key that types", 38, Qt::ShiftModifier, QStringLiteral("A"), TriggerRecorder::typesText},
        {"held by another program", 45, Qt::ControlModifier | Qt::AltModifier, {},
         QStringLiteral("Ctrl+Alt+K is already used by another app.")},
        {"refused by the desktop", 38, Qt::ControlModifier | Qt::AltModifier, {},
         QStringLiteral("Ctrl+Alt+A can't be used as a shortcut here.")},
        {"our own probe shortcut", 33, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier, {},
         QStringLiteral("Ctrl+Alt+Shift+P is already used by Corvane.")},
    };
    recorder.start();
    // All four presses belong to one recording, so each note has to replace the one before. The
    // first is refused for typing text; the other three are proper chords that fail for different
    // reasons.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(press(c.key, c.modifiers, c.text));
        EXPECT_EQ(recorder.note(), c.note);
        EXPECT_TRUE(recorder.recording());
        EXPECT_EQ(registry.shortcut(Name::fixSelection), HotkeyCombo::primary()) << "the old one stays";
    }
    // The probe shortcut is never offered to the registry under the fix's name.
    for (const auto& [name, combo] : std::as_const(registry.recorded))
        EXPECT_NE(combo, ShortcutRegistry::boxProbeDefault);

    // Escape ends it; the next recording starts without the note.
    press(9, Qt::NoModifier, QStringLiteral("\u001B"));
    EXPECT_FALSE(recorder.recording());
    // Cancelling brings back the text of the shortcut that was there before, since none of the
    // refused chords replaced it.
    EXPECT_EQ(recorder.text(), QStringLiteral("Ctrl+Alt+G"));
    recorder.start();
    EXPECT_TRUE(recorder.note().isEmpty());
}

TEST_F(ShortcutRecorderFlow, BackspaceOrTheClearButtonLeavesNoShortcut)
{
    recorder.start();
    press(22, Qt::NoModifier, QStringLiteral("\b"));
    EXPECT_FALSE(recorder.recording());
    // Backspace removes the shortcut in the registry itself, not just in the field, and the text
    // turns into an invitation to record one.
    EXPECT_EQ(registry.shortcut(Name::fixSelection), std::nullopt);
    EXPECT_FALSE(recorder.hasShortcut());
    EXPECT_EQ(recorder.text(), QStringLiteral("Record shortcut"));

    // Changes the registry without going through the recorder, which is the case refresh is there
    // for.
    registry.shortcuts.insert(Name::fixSelection, controlOptionK);
    recorder.refresh();
    EXPECT_EQ(recorder.text(), QStringLiteral("Ctrl+Alt+K"));
    // Called while nothing is being recorded: clear works without start and hands the registry an
    // empty shortcut.
    recorder.clear();
    EXPECT_EQ(registry.recorded.last(), (std::pair<Name, std::optional<HotkeyCombo>>{Name::fixSelection, {}}));
    EXPECT_EQ(recorder.clearLabel(), QStringLiteral("Remove shortcut"));
}

TEST(ShortcutRecorder, AnAppleKeyboardShowsTheGlyphs)
{
    fakes::FakeShortcutRegistry registry;
    registry.shortcuts.insert(Name::fixSelection, controlOptionK);
    registry.answers.insert(HotkeyCombo::primary(), HotkeyAvailability::takenByApp);
    // This translation gives key 5, G, for whatever scan code arrives, so the 42 pressed below has
    // no significance of its own. With Control and Alt it makes the primary combo, which is marked
    // as taken.
    ShortcutRecorder recorder(registry, Name::fixSelection, KeyboardKind::apple,
                              [](quint32) { return std::optional<quint16>(5); });
    EXPECT_EQ(recorder.text(), QStringLiteral("\u2303\u2325K"));
    recorder.start();
    recorder.keyPressed(42, int(Qt::ControlModifier | Qt::AltModifier), false, {});
    // The note follows the recorder's keyboard kind just as the text does, so the refused combo
    // appears in glyphs here.
    EXPECT_EQ(recorder.note(), QStringLiteral("\u2303\u2325G is already used by another app."));
}
