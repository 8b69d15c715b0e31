/*
 * Checks how a trigger, a key code paired with a tap, double-tap or press mode, is stored,
 * compared, named and offered to the user. Table rows feed TriggerSpec and the expected text or
 * flag sits in the same row, with describe() labelling a failing row. Names depend on two inputs:
 * KeyboardKind picks Apple or PC wording, and KeyboardLayout supplies the name of the section key.
 * Codes 10 and 50 run through the file as one physical key under two codes, but only in press
 * mode. The tests share no state, so they may run in any order.
 */
#include "triggers/Trigger.h"
#include "triggers/TriggerRecorder.h"

#include <gtest/gtest.h>

#include <QSet>

#include <unordered_set>

using namespace mendra;

namespace {

constexpr auto tap = TriggerMode::tap;
constexpr auto doubleTap = TriggerMode::doubleTap;
constexpr auto press = TriggerMode::press;

// Gives trace messages a readable label: {61, tap} becomes "(61, tap)". The code is filled in
// first and is only digits, so it cannot add a placeholder that the second arg() would replace.
std::string describe(const TriggerSpec& spec)
{
    return QStringLiteral("(%1, %2)").arg(spec.code).arg(rawValue(spec.mode)).toStdString();
}

} // namespace

TEST(TriggerMode, RawValuesAreTheStoredWords)
{
    // The words stand in the same order as allTriggerModes, because the loop pairs them by index.
    // The double tap is stored as "double", which differs from its enumerator name; changing a
    // word here would mean that values already stored no longer parse.
    const std::array<QString, 3> words{QStringLiteral("tap"), QStringLiteral("double"), QStringLiteral("press")};
    for (size_t i = 0; i < allTriggerModes.size(); ++i) {
        EXPECT_EQ(rawValue(allTriggerModes[i]), words[i]);
        EXPECT_EQ(triggerModeFromRaw(words[i]), allTriggerModes[i]);
    }
    // Pins the order as well as the content, which the index pairing above depends on.
    EXPECT_EQ(allTriggerModes, (std::array{tap, doubleTap, press}));
}

TEST(TriggerMode, OtherStringsParseToNothing)
{
    // Parsing is exact: no trimming, no case folding. Both "doubleTap", the enumerator name, and
    // "double-tap", the wording used in instructions, are refused, since the stored word is
    // "double".
    for (const char* raw : {"doubleTap", "Tap", "PRESS", "", " tap", "tap ", "double-tap"}) {
        SCOPED_TRACE(raw);
        EXPECT_EQ(triggerModeFromRaw(QString::fromUtf8(raw)), std::nullopt);
    }
}

TEST(TapModifier, RawValuesRoundTripAndOthersParseToNothing)
{
    EXPECT_EQ(allTapModifiers, (std::array{TapModifier::option, TapModifier::command}));
    EXPECT_EQ(rawValue(TapModifier::option), QStringLiteral("option"));
    EXPECT_EQ(rawValue(TapModifier::command), QStringLiteral("command"));
    for (const TapModifier m : allTapModifiers)
        EXPECT_EQ(tapModifierFromRaw(rawValue(m)), m);
    EXPECT_EQ(tapModifierFromRaw(QStringLiteral("Option")), std::nullopt);
    // A null QString must give no modifier, just like an unknown word.
    EXPECT_EQ(tapModifierFromRaw(QString()), std::nullopt);
}

TEST(KeyboardKind, OnlyTheGenericTypesAreOtherKeyboards)
{
    // Types 40 to 42 form the whole "other" range, so 39 and 43 test both edges. The row with -40
    // shows that the sign counts, and 32767 is the largest value a qint16 can hold.
    const struct {
        qint16 type;
        KeyboardKind kind;
    } cases[] = {
        {40, KeyboardKind::other}, {41, KeyboardKind::other}, {42, KeyboardKind::other},
        {0, KeyboardKind::apple},  {39, KeyboardKind::apple}, {43, KeyboardKind::apple},
        {-40, KeyboardKind::apple}, {32767, KeyboardKind::apple},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(classifyKeyboard(c.type), c.kind);
    }
}

TEST(KeyboardFamily, OnlyIsoUsesTheSectionSignAndCode10)
{
    EXPECT_EQ(sectionKeyCode(KeyboardFamily::iso), 10);
    EXPECT_EQ(sectionKeyCode(KeyboardFamily::ansi), 50);
    EXPECT_EQ(sectionKeyCode(KeyboardFamily::jis), 50);
    EXPECT_EQ(sectionKeyName(KeyboardFamily::iso), QStringLiteral("\u00A7"));
    EXPECT_EQ(sectionKeyName(KeyboardFamily::ansi), QStringLiteral("\u0060"));
    EXPECT_EQ(sectionKeyName(KeyboardFamily::jis), QStringLiteral("\u0060"));
    // Ties the two halves together: whichever code a family reports, a press of it has to be
    // recognised as the section press.
    for (const auto family : {KeyboardFamily::ansi, KeyboardFamily::iso, KeyboardFamily::jis})
        EXPECT_TRUE((TriggerSpec{sectionKeyCode(family), press}.isSection()));
}

// On Linux the section key is named by what the active layout types on it; only text that prints names it, and
// without any the family's print stands. A section press takes that name; no other key does.
TEST(KeyboardLayout, TheSectionKeyIsNamedAsTheLayoutTypesIt)
{
    // The rows with a space and with the escape character U+001B show text that does not print, so
    // the family's own name stays. A null string inside the optional is treated the same way as no
    // text at all.
    const struct {
        KeyboardFamily family;
        std::optional<QString> typed;
        const char* name;
    } cases[] = {
        {KeyboardFamily::iso, std::nullopt, "\u00A7"}, {KeyboardFamily::ansi, std::nullopt, "`"},
        {KeyboardFamily::iso, QStringLiteral("`"), "`"}, {KeyboardFamily::iso, QStringLiteral("^"), "^"},
        {KeyboardFamily::iso, QStringLiteral("\u00B2"), "\u00B2"}, {KeyboardFamily::ansi, QStringLiteral("\u00A7"), "\u00A7"},
        {KeyboardFamily::iso, QStringLiteral(" "), "\u00A7"}, {KeyboardFamily::ansi, QStringLiteral("\u001B"), "`"},
        {KeyboardFamily::jis, QString(), "`"},
    };
    for (const auto& c : cases) {
        const KeyboardLayout layout(c.family, c.typed);
        // An optional without a value still needs a label, hence the substitute text.
        SCOPED_TRACE(c.typed.value_or(QStringLiteral("(nothing)")).toStdString());
        EXPECT_EQ(layout.sectionName, QString::fromUtf8(c.name));
        EXPECT_EQ(layout.family, c.family);
    }
    EXPECT_EQ(KeyboardLayout(KeyboardFamily::iso), KeyboardLayout(KeyboardFamily::iso, std::nullopt));

    const KeyboardLayout german(KeyboardFamily::iso, QStringLiteral("^"));
    // Both codes take the layout's name on both keyboard kinds. The quint16 casts give the list
    // that element type; with plain ints, building TriggerSpec{code, press} in braces would be a
    // narrowing conversion.
    for (const quint16 code : {quint16(10), quint16(50)})
        for (const auto kind : {KeyboardKind::apple, KeyboardKind::other}) {
            EXPECT_EQ((TriggerSpec{code, press}.keyName(kind, german)), QStringLiteral("^"));
            EXPECT_EQ((TriggerSpec{code, press}.instruction(kind, german)), QStringLiteral("press ^"));
        }
    EXPECT_EQ(TriggerSpec::section().keyName(KeyboardKind::other), QStringLiteral("\u00A7")) << "Apple's print";
    // Code 10 in tap mode is not a section press, so the layout's "^" is ignored and the numbered
    // fallback name is used.
    EXPECT_EQ((TriggerSpec{10, TriggerMode::tap}.keyName(KeyboardKind::other, german)), QStringLiteral("key 10"));
    EXPECT_EQ(TriggerSpec::rightOption().instruction(KeyboardKind::other, german), QStringLiteral("tap right Alt"));
}

TEST(TriggerKeys, LeftAndRightKeysShareTheAnyBitAndDifferInTheSideBit)
{
    const std::pair<quint16, quint16> pairs[] = {
        {TriggerKeys::leftOption, TriggerKeys::rightOption},
        {TriggerKeys::leftCommand, TriggerKeys::rightCommand},
        {TriggerKeys::leftControl, TriggerKeys::rightControl},
        {TriggerKeys::leftShift, TriggerKeys::rightShift},
    };
    // Collects the side bits of the pairs seen so far, so that each new pair can be checked
    // against all earlier ones.
    EventFlags sides = 0;
    for (const auto& [left, right] : pairs) {
        SCOPED_TRACE(left);
        const auto l = TriggerKeys::modifierBits(left);
        const auto r = TriggerKeys::modifierBits(right);
        // Has to be an ASSERT: the lines below dereference both optionals.
        ASSERT_TRUE(l && r);
        EXPECT_EQ(l->any, r->any);
        EXPECT_EQ(l->side & r->side, 0u);
        EXPECT_EQ(sides & (l->side | r->side), 0u) << "side bits overlap another modifier";
        sides |= l->side | r->side;
    }
    // 0x207F has eight bits set, seven in 0x7F plus 0x2000, which is one for each of the four left
    // and four right keys.
    EXPECT_EQ(sides, 0x207Fu);
    EXPECT_EQ(TriggerKeys::modifierBits(TriggerKeys::rightOption), (TriggerKeys::ModifierBits{0x80000, 0x40}));
    EXPECT_EQ(TriggerKeys::modifierBits(TriggerKeys::leftControl), (TriggerKeys::ModifierBits{0x40000, 0x1}));
    // The fn key has no left or right twin, so the same bit serves as both its any bit and its
    // side bit.
    EXPECT_EQ(TriggerKeys::modifierBits(TriggerKeys::fn), (TriggerKeys::ModifierBits{0x800000, 0x800000}));
    // Five bits in all: 0x800000, 0x80000 and 0x40000 appear in the checks above, and the
    // remaining 0x120000 is two more.
    EXPECT_EQ(TriggerKeys::allAnyBits, 0x9E0000u);
}

TEST(TriggerSpec, ModifierKeysAreTheNineMappedCodesNotCapsLock)
{
    for (quint16 code = 0; code < 128; ++code) {
        // Codes 54 to 63 are ten keys; leaving out Caps Lock, code 57, gives the nine of the
        // test's name.
        const bool expected = (code >= 54 && code <= 63 && code != TriggerKeys::capsLock);
        EXPECT_EQ((TriggerSpec{code, tap}.isModifier()), expected) << code;
    }
}

TEST(TriggerSpec, DefaultsAndStaticSpecs)
{
    EXPECT_EQ(TriggerSpec::rightOption(), (TriggerSpec{61, tap}));
    // A default-constructed spec is a usable trigger, the right Option tap, and not an empty
    // value.
    EXPECT_EQ(TriggerSpec{}, TriggerSpec::rightOption());
    // section() settles on code 10, while the recorder has to accept either code for that key.
    EXPECT_EQ(TriggerSpec::section(), (TriggerSpec{10, press}));
    EXPECT_EQ(TriggerRecorder::sectionCodes, (QSet<quint16>{10, 50}));
}

TEST(TriggerSpec, OnlyPressesOfTheSectionCodesAreSectionPresses)
{
    // Code and mode must both fit. Codes 11 and 49 are neighbours of the two section codes and
    // fail even as presses, and codes 10 and 50 fail as taps.
    const struct {
        TriggerSpec spec;
        bool section;
    } cases[] = {
        {{50, press}, true},      {{10, press}, true},  {{50, tap}, false},
        {{10, tap}, false},       {{10, doubleTap}, false}, {TriggerSpec::rightOption(), false},
        {{11, press}, false},     {{49, press}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(describe(c.spec));
        EXPECT_EQ(c.spec.isSection(), c.section);
    }
}

TEST(TriggerSpec, SameKeyTreatsBothSectionCodesAsOneKey)
{
    // Despite the name, sameKey also looks at the mode: {61, tap} against {61, doubleTap} is
    // false. The one relaxation is between section presses, so {10, press} matches {50, press} in
    // both directions, while taps of 10 and 50 stay different. A missing other spec matches
    // nothing.
    const struct {
        TriggerSpec spec;
        std::optional<TriggerSpec> other;
        bool same;
    } cases[] = {
        {TriggerSpec::rightOption(), std::nullopt, false},
        {TriggerSpec::section(), std::nullopt, false},
        {TriggerSpec::rightOption(), TriggerSpec::rightOption(), true},
        {{10, press}, TriggerSpec{50, press}, true},
        {{50, press}, TriggerSpec{10, press}, true},
        {{10, tap}, TriggerSpec{50, press}, false},
        {{10, tap}, TriggerSpec{50, tap}, false},
        {{61, tap}, TriggerSpec{61, doubleTap}, false},
        {{61, tap}, TriggerSpec{58, tap}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(describe(c.spec));
        EXPECT_EQ(c.spec.sameKey(c.other), c.same);
    }
}

TEST(TriggerSpec, HashesOverBothFields)
{
    // Five entries leave four, because {61, tap} occurs twice. {10, press} and {50, press} both
    // survive: equality is stricter than sameKey, so a set does not merge the two section codes.
    const QSet<TriggerSpec> set{{61, tap}, {61, doubleTap}, {61, tap}, {10, press}, {50, press}};
    EXPECT_EQ(set.size(), 4);
    EXPECT_TRUE(set.contains(TriggerSpec{61, doubleTap}));
    // The default std::unordered_set needs std::hash for TriggerSpec, a separate hook from the one
    // QSet uses.
    const std::unordered_set<TriggerSpec> stdSet(set.begin(), set.end());
    EXPECT_EQ(stdSet.size(), 4u);
}

// Names per keyboard kind. On another keyboard the words and spoken form are always the key name.
TEST(TriggerSpec, KeyNamesWordsAndSpokenFormsForBothKeyboards)
{
    // Only the Apple side has separate columns for words and spoken form; the loop compares the
    // other keyboard's forms with its key name. Codes 105 and 113 are F13 and F15 on Apple but
    // PrintScr and Pause elsewhere, while F14 keeps its name. A code without a name becomes "key"
    // and its number, up to 65535, the largest quint16.
    const struct {
        TriggerSpec spec;
        const char* appleName;
        const char* otherName;
        const char* appleWords;
        const char* appleSpoken;
    } cases[] = {
        {{54, tap}, "right ⌘", "right Windows key", "right Command", "right Command (⌘)"},
        {{55, doubleTap}, "left ⌘", "left Windows key", "left Command", "left Command (⌘)"},
        {{56, tap}, "left Shift", "left Shift", "left Shift", "left Shift"},
        {{57, press}, "Caps Lock", "Caps Lock", "Caps Lock", "Caps Lock"},
        {{58, tap}, "left ⌥", "left Alt", "left Option", "left Option (⌥)"},
        {{59, tap}, "left ⌃", "left Ctrl", "left Control", "left Control (⌃)"},
        {{60, doubleTap}, "right Shift", "right Shift", "right Shift", "right Shift"},
        {{61, tap}, "right ⌥", "right Alt", "right Option", "right Option (⌥)"},
        {{62, doubleTap}, "right ⌃", "right Ctrl", "right Control", "right Control (⌃)"},
        {{63, tap}, "fn", "fn", "fn", "fn"},
        {{105, press}, "F13", "PrintScr", "F13", "F13"},
        {{113, press}, "F15", "Pause", "F15", "F15"},
        {{107, press}, "F14", "F14", "F14", "F14"},
        {{79, press}, "F18", "F18", "F18", "F18"},
        {{10, press}, "§", "§", "§", "§"},
        {{50, press}, "§", "§", "§", "§"},
        {{10, tap}, "key 10", "key 10", "key 10", "key 10"},
        {{50, doubleTap}, "key 50", "key 50", "key 50", "key 50"},
        {{0, press}, "key 0", "key 0", "key 0", "key 0"},
        {{65535, press}, "key 65535", "key 65535", "key 65535", "key 65535"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(describe(c.spec));
        EXPECT_EQ(c.spec.keyName(KeyboardKind::apple), QString::fromUtf8(c.appleName));
        EXPECT_EQ(c.spec.keyName(KeyboardKind::other), QString::fromUtf8(c.otherName));
        EXPECT_EQ(c.spec.keyWords(KeyboardKind::apple), QString::fromUtf8(c.appleWords));
        EXPECT_EQ(c.spec.keySpoken(KeyboardKind::apple), QString::fromUtf8(c.appleSpoken));
        EXPECT_EQ(c.spec.keyWords(KeyboardKind::other), c.spec.keyName(KeyboardKind::other));
        EXPECT_EQ(c.spec.keySpoken(KeyboardKind::other), c.spec.keyName(KeyboardKind::other));
    }
}

TEST(TriggerSpec, GlyphsAreTheUnicodeModifierSigns)
{
    // Escapes state the exact code points, which matters for signs with lookalikes: U+2303 is
    // easily mistaken for an ASCII caret when typed literally.
    EXPECT_EQ(TriggerSpec({54, tap}).keyName(KeyboardKind::apple), QStringLiteral("right \u2318"));
    EXPECT_EQ(TriggerSpec({61, tap}).keyName(KeyboardKind::apple), QStringLiteral("right \u2325"));
    EXPECT_EQ(TriggerSpec({62, tap}).keyName(KeyboardKind::apple), QStringLiteral("right \u2303"));
    EXPECT_EQ(TriggerSpec({50, press}).keyName(KeyboardKind::other), QStringLiteral("\u00A7"));
}

TEST(TriggerSpec, InstructionsForBothKeyboards)
{
    // The mode supplies the verb. On Apple the spoken form follows it, so {61, tap} reads "tap
    // right Option (⌥)"; on other keyboards the plain key name follows, giving "tap right Alt".
    const struct {
        TriggerSpec spec;
        const char* apple;
        const char* other;
    } cases[] = {
        {{61, tap}, "tap right Option (⌥)", "tap right Alt"},
        {{62, doubleTap}, "double-tap right Control (⌃)", "double-tap right Ctrl"},
        {{54, doubleTap}, "double-tap right Command (⌘)", "double-tap right Windows key"},
        {{50, press}, "press §", "press §"},
        {{10, press}, "press §", "press §"},
        {{10, tap}, "tap key 10", "tap key 10"},
        {{113, press}, "press F15", "press Pause"},
        {{105, press}, "press F13", "press PrintScr"},
        {{56, tap}, "tap left Shift", "tap left Shift"},
        {{79, press}, "press F18", "press F18"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(describe(c.spec));
        EXPECT_EQ(c.spec.instruction(KeyboardKind::apple), QString::fromUtf8(c.apple));
        EXPECT_EQ(c.spec.instruction(KeyboardKind::other), QString::fromUtf8(c.other));
    }
}

TEST(TriggerSpec, PcKeyboardTextsNeverCarryAppleGlyphs)
{
    // Walks the modifier table itself, so a key added there is covered without touching this test.
    for (const auto& entry : TriggerKeys::modifierKeys)
        for (const auto mode : allTriggerModes) {
            const QString text = TriggerSpec{entry.code, mode}.instruction(KeyboardKind::other);
            for (const char16_t glyph : {u'\u2318', u'\u2325', u'\u2303'})
                EXPECT_FALSE(text.contains(QChar(glyph))) << text.toStdString();
        }
}

TEST(TriggerShortlist, RankedByKeyboardKind)
{
    // The order is part of the expectation, since the lists are compared element by element. On
    // Apple the section press comes before F18, {79, press}. On other keyboards a seen F18 adds
    // nothing, and the section press goes last, after Pause and PrintScr.
    const struct {
        const char* name;
        KeyboardKind kind;
        bool f18Seen;
        bool section;
        QList<TriggerSpec> expected;
    } cases[] = {
        {"apple, F18 and section", KeyboardKind::apple, true, true,
         {{61, tap}, {54, tap}, {10, press}, {79, press}}},
        {"apple, nothing extra", KeyboardKind::apple, false, false, {{61, tap}, {54, tap}}},
        {"apple, F18 only", KeyboardKind::apple, true, false, {{61, tap}, {54, tap}, {79, press}}},
        {"other, F18 seen, no section", KeyboardKind::other, true, false,
         {{61, tap}, {62, doubleTap}, {113, press}, {105, press}}},
        {"other, section", KeyboardKind::other, false, true,
         {{61, tap}, {62, doubleTap}, {113, press}, {105, press}, {10, press}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TriggerShortlist::ranked(c.kind, c.f18Seen, c.section), c.expected);
    }
}
