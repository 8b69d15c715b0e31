/*
 * Checks how a key combination is written out and how a clash with another program's shortcut is
 * judged. A combo is a key code plus modifier bits, turned into glyphs or words depending on the
 * keyboard. The conflict check asks a probe about the recorded combo first and, if that is taken,
 * tries candidates in order until one is free. The resulting ShortcutCheck carries the combo, the
 * reason and an optional suggestion, and its message is built from the first two.
 */
#include "fakes/FakeHotkeyProbe.h"
#include "triggers/HotkeyCombo.h"
#include "triggers/ShortcutConflict.h"

#include <gtest/gtest.h>

using namespace mendra;
using A = HotkeyAvailability;

namespace {

const HotkeyCombo primary = HotkeyCombo::primary();
// Taking the first entry needs a list that isn't empty; the first test pins it to exactly one
// combo.
const HotkeyCombo fallback = HotkeyCombo::fallbacks().constFirst();
const HotkeyCombo other{40, HotkeyCombo::command | HotkeyCombo::shift}; // Shift-Command-K

} // namespace

TEST(HotkeyCombo, DefaultsAndSymbols)
{
    // The modifiers add up as bits: 0x1000 Control and 0x800 Option make 0x1800, and the fallback
    // adds 0x100 for Command to reach 0x1900.
    EXPECT_EQ(primary, (HotkeyCombo{5, 0x1800}));
    EXPECT_EQ(HotkeyCombo::fallbacks(), (QList<HotkeyCombo>{{5, 0x1900}}));
    // Glyphs come in a fixed order, whatever the numeric order of the bits: Control, Option,
    // Shift, Command. Here code 40 stays \"key 40\", whereas displayText below names the same key
    // K.
    const struct {
        HotkeyCombo combo;
        const char16_t* symbols;
    } cases[] = {
        {primary, u"\u2303\u2325G"},
        {fallback, u"\u2303\u2325\u2318G"},
        {{0, 0x200}, u"\u21E7key 0"},
        {{5, 0}, u"G"},
        {{40, 0x1B00}, u"\u2303\u2325\u21E7\u2318key 40"},
        {{122, 0x100 | 0x400}, u"\u2318key 122"}, // a bit outside the four modifiers shows nothing
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.combo.symbols(), QString::fromUtf16(c.symbols)) << c.combo.carbonKeyCode;
}

TEST(ShortcutCheck, MessageNamesWhereTheShortcutIsUsedWithTheKeyboardsOwnCaps)
{
    // The first two rows carry a suggestion, yet it doesn't show in the text. Only the combo, the
    // availability and the keyboard kind shape the message.
    const struct {
        ShortcutCheck check;
        KeyboardKind kind;
        const char16_t* message;
    } cases[] = {
        {{primary, A::takenByApp, fallback}, KeyboardKind::apple, u"\u2303\u2325G is already used by another app."},
        {{primary, A::takenByApp, fallback}, KeyboardKind::other, u"Ctrl+Alt+G is already used by another app."},
        {{fallback, A::takenBySystem, std::nullopt}, KeyboardKind::apple,
         u"\u2303\u2325\u2318G is already used by a desktop shortcut."},
        {{fallback, A::takenBySystem, std::nullopt}, KeyboardKind::other,
         u"Ctrl+Alt+Super+G is already used by a desktop shortcut."},
        {{other, A::takenByApp, std::nullopt}, KeyboardKind::other, u"Shift+Super+K is already used by another app."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.check.message(c.kind), QString::fromUtf16(c.message));
}

TEST(HotkeyCombo, DisplayTextNamesTheCapsOfEitherKeyboard)
{
    // The keyboard kind can change the key's name as well as the modifiers: code 105 is F13 on one
    // and Print on the other. A code with no known key falls back to its number, as 52 does, so
    // the text is never left without a key part.
    const struct {
        HotkeyCombo combo;
        const char16_t* apple;
        const char16_t* pc;
    } cases[] = {
        {primary, u"\u2303\u2325G", u"Ctrl+Alt+G"},
        {{40, 0x1B00}, u"\u2303\u2325\u21E7\u2318K", u"Ctrl+Alt+Shift+Super+K"},
        {{96, 0}, u"F5", u"F5"},
        {{96, 0x200}, u"\u21E7F5", u"Shift+F5"},
        {{18, 0x1000}, u"\u23031", u"Ctrl+1"},
        {{49, 0x800}, u"\u2325Space", u"Alt+Space"},
        {{105, 0x1000}, u"\u2303F13", u"Ctrl+Print"},
        {{113, 0x1000}, u"\u2303F15", u"Ctrl+Pause"},
        {{42, 0x1000}, u"\u2303\\", u"Ctrl+\\"},
        {{126, 0x1800}, u"\u2303\u2325Up", u"Ctrl+Alt+Up"},
        {{117, 0x1800}, u"\u2303\u2325Del", u"Ctrl+Alt+Del"},
        {{52, 0x1000}, u"\u2303key 52", u"Ctrl+key 52"}, // no key sits there
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.combo.displayText(KeyboardKind::apple), QString::fromUtf16(c.apple)) << c.combo.carbonKeyCode;
        EXPECT_EQ(c.combo.displayText(KeyboardKind::other), QString::fromUtf16(c.pc)) << c.combo.carbonKeyCode;
    }
    // The PC form ends in a plus sign, ready for a key name or an ellipsis to follow, while glyphs
    // need no separator. With no modifiers the result is empty, without a stray plus.
    EXPECT_EQ((HotkeyCombo{0, 0x1800}.modifierText(KeyboardKind::other)), QStringLiteral("Ctrl+Alt+"));
    EXPECT_EQ((HotkeyCombo{0, 0x1800}.modifierText(KeyboardKind::apple)), QStringLiteral("\u2303\u2325"));
    EXPECT_EQ((HotkeyCombo{0, 0}.modifierText(KeyboardKind::other)), QString());
}

TEST(ShortcutConflict, DecisionAndSuggestion)
{
    // A combo absent from answers counts as free. In the row for another recorded shortcut, other
    // is taken and primary has no entry, so primary is suggested and fallback is never probed.
    // Unknown is treated differently by role: it raises no conflict for the recorded combo, but it
    // isn't good enough for a suggestion.
    const struct {
        const char* name;
        std::optional<HotkeyCombo> current;
        QHash<HotkeyCombo, A> answers;
        std::optional<ShortcutCheck> check;
        QList<HotkeyCombo> probed;
    } cases[] = {
        {"no recorded shortcut: no check, no probe", std::nullopt, {}, std::nullopt, {}},
        {"the default is free", primary, {}, std::nullopt, {primary}},
        {"an unknown answer passes", primary, {{primary, A::unknown}}, std::nullopt, {primary}},
        {"the default taken by an app, the fallback free: suggested", primary, {{primary, A::takenByApp}},
         ShortcutCheck{primary, A::takenByApp, fallback}, {primary, fallback}},
        {"both taken: no suggestion", primary, {{primary, A::takenBySystem}, {fallback, A::takenByApp}},
         ShortcutCheck{primary, A::takenBySystem, std::nullopt}, {primary, fallback}},
        {"an unknown fallback is not suggested", primary, {{primary, A::takenByApp}, {fallback, A::unknown}},
         ShortcutCheck{primary, A::takenByApp, std::nullopt}, {primary, fallback}},
        {"another recorded shortcut taken: the default comes first and the search stops there", other,
         {{other, A::takenByApp}}, ShortcutCheck{other, A::takenByApp, primary}, {other, primary}},
        {"the recorded fallback is never suggested to itself", fallback,
         {{fallback, A::takenBySystem}, {primary, A::takenByApp}}, ShortcutCheck{fallback, A::takenBySystem,
                                                                                  std::nullopt},
         {fallback, primary}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fakes::FakeHotkeyProbe probe;
        probe.recorded = c.current;
        probe.answers = c.answers;
        const auto check = probe.checkCurrent();
        EXPECT_EQ(check, c.check);
        // Comparing whole lists also catches a needless extra probe or a changed order, which the
        // result alone would not show.
        EXPECT_EQ(probe.probed, c.probed);
    }
}

TEST(ShortcutConflict, CandidatesAreProbedInTheGivenOrder)
{
    QList<HotkeyCombo> asked;
    // The candidates include the recorded combo itself, which must be skipped: other is asked
    // about once, as the current shortcut. Then fallback is free, so the search ends before
    // primary.
    const auto check = ShortcutConflict::check(other, {other, fallback, primary}, [&](const HotkeyCombo& combo) {
        asked.append(combo);
        return combo == fallback ? A::free : A::takenByApp;
    });
    ASSERT_TRUE(check);
    EXPECT_EQ(check->suggestion, fallback);
    EXPECT_EQ(asked, (QList<HotkeyCombo>{other, fallback}));
}
