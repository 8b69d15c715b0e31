/*
 * Feeds a TriggerRecorder sequences of key-downs, modifier gestures and resets, and checks the
 * answer to each step as well as the state left at the end. A usable attempt first becomes the
 * waiting candidate; the same attempt again confirms it and clears the candidate. An attempt equal
 * to the current trigger is confirmed without waiting. A key-down can also be refused with a text
 * or answered with nothing. Answers depend on the steps before them, which is why a case is a
 * whole sequence run on a recorder of its own.
 */
#include "triggers/TriggerRecorder.h"

#include <gtest/gtest.h>

#include <variant>
#include <vector>

using namespace mendra;

namespace {

// Modifier gestures arrive as tap or doubleTap, while ordinary keys are offered as press. The mode
// is part of the trigger, so the same key code with another mode is a different candidate.
constexpr auto tap = TriggerMode::tap;
constexpr auto doubleTap = TriggerMode::doubleTap;
constexpr auto press = TriggerMode::press;

constexpr EventFlags none = 0;
// Shift, Command and Option carry a second, low bit beside the one TriggerKeys names, so the
// recorder has to test for its bit and not compare the whole value.
constexpr EventFlags shift = TriggerKeys::shiftBit | 0x2;
constexpr EventFlags command = TriggerKeys::commandBit | 0x8;
constexpr EventFlags option = TriggerKeys::optionBit | 0x20;
constexpr EventFlags fn = TriggerKeys::fnBit;

// The texts are written out here and not taken from the recorder, so that a changed wording fails
// a test.
const QString typesText = QStringLiteral("That key types text. Pick one you never type with.");
const QString capsLockText = QStringLiteral("Caps Lock also switches capitals on and off. Pick another key.");
const QString fnWarning = QStringLiteral("fn also starts Dictation on a Mac keyboard.");
// Expected for codes 113 and 107 with KeyboardKind::apple. With KeyboardKind::other, 113 must come
// without it, whereas the fn warning is expected there too.
const QString brightness = QStringLiteral("F14 and F15 change the screen brightness on a Mac keyboard.");

// The arguments of one keyDown call. Key{80} alone means no modifiers, no repeat and no character;
// a missing character is distinct from one that holds a control character.
struct Key {
    quint16 code;
    EventFlags flags = 0;
    std::optional<QString> character;
    bool isRepeat = false;
};
struct Gesture {
    ModifierGesture gesture;
};
// Stands for a call of reset(), which returns no result; its step is therefore written with the
// expected answer nothing.
struct Reset {};
using Attempt = std::variant<Key, Gesture, Reset>;

// The text must end in a zero unit, as u"" literals do, because fromUtf16 gets no length.
std::optional<QString> chars(const char16_t* text)
{
    return QString::fromUtf16(text);
}

// F18 types only a private-use function-key character in some layouts, a control character in others.
const std::optional<QString> controlChar = chars(u"\u0010");

RecorderResult refused(const QString& text) { return RecorderResult::refused(text); }
// Without a warning argument the expected result has none, and since whole results are compared,
// an unexpected warning fails the step.
RecorderResult candidate(quint16 code, TriggerMode mode, std::optional<QString> warning = std::nullopt)
{
    return RecorderResult::candidate({code, mode}, std::move(warning));
}
RecorderResult confirmed(quint16 code, TriggerMode mode) { return RecorderResult::confirmed({code, mode}); }
const RecorderResult nothing = RecorderResult::none();

} // namespace

// Runs the table below, where some rows rest on the order of their steps. In the section key row,
// code 10 with Shift gives nothing, then plain it becomes the candidate, then with fn it gives
// nothing again, and the last plain press still confirms: an attempt answered with nothing leaves
// the candidate waiting. Code 80 with fn is accepted, so fn counts against the section key but not
// against that key.
TEST(TriggerRecorder, AttemptTraces)
{
    // The current trigger for the whole table: code 61, tapped. That is why tap(61) is confirmed
    // at once even while 79 is waiting.
    const TriggerSpec rightOptionTap = TriggerSpec::rightOption();
    // In candidateAfter, nullopt means that nothing waits at the end, either because the last step
    // confirmed or because nothing was accepted. Example: doubleTap(62) waits, tap(62) differs in
    // mode and takes its place, the second tap(62) confirms it, and the candidate is empty again.
    const struct {
        const char* name;
        KeyboardKind kind;
        std::vector<std::pair<Attempt, RecorderResult>> steps;
        std::optional<TriggerSpec> candidateAfter;
    } cases[] = {
        {"F18 twice: candidate, then confirmed",
         KeyboardKind::apple,
         {{Key{79, none, controlChar}, candidate(79, press)}, {Key{79, none, controlChar}, confirmed(79, press)}},
         std::nullopt},
        {"a key without characters counts like one with control characters only",
         KeyboardKind::other,
         {{Key{80}, candidate(80, press)}},
         TriggerSpec{80, press}},
        {"the current trigger is confirmed at once and the waiting candidate dropped",
         KeyboardKind::apple,
         {{Key{79}, candidate(79, press)}, {Gesture{ModifierGesture::tap(61)}, confirmed(61, tap)}},
         std::nullopt},
        {"Pause/F15 on an Apple keyboard warns about brightness",
         KeyboardKind::apple,
         {{Key{113}, candidate(113, press, brightness)}, {Key{107}, candidate(107, press, brightness)}},
         TriggerSpec{107, press}},
        {"Pause on another keyboard: no warning", KeyboardKind::other, {{Key{113}, candidate(113, press)}},
         TriggerSpec{113, press}},
        {"a fn tap warns about Dictation on any keyboard",
         KeyboardKind::other,
         {{Gesture{ModifierGesture::tap(63)}, candidate(63, tap, fnWarning)}},
         TriggerSpec{63, tap}},
        {"a right Control double tap, then a single tap: a new candidate, no confirmation",
         KeyboardKind::other,
         {{Gesture{ModifierGesture::doubleTap(62)}, candidate(62, doubleTap)},
          {Gesture{ModifierGesture::tap(62)}, candidate(62, tap)},
          {Gesture{ModifierGesture::tap(62)}, confirmed(62, tap)}},
         std::nullopt},
        {"the ISO section key typing the section sign; with Shift held nothing",
         KeyboardKind::apple,
         {{Key{10, shift, chars(u"\u00B1")}, nothing}, {Key{10, none, chars(u"\u00A7")}, candidate(10, press)},
          {Key{10, fn, chars(u"\u00A7")}, nothing}, {Key{10, none, chars(u"\u00A7")}, confirmed(10, press)}},
         std::nullopt},
        {"the section key typing the plus-minus sign is accepted", KeyboardKind::apple,
         {{Key{50, none, chars(u"\u00B1")}, candidate(50, press)}}, TriggerSpec{50, press}},
        {"the ANSI grave key typing the grave accent, or nothing, is refused",
         KeyboardKind::apple,
         {{Key{50, none, chars(u"`")}, refused(typesText)}, {Key{50, none, std::nullopt}, refused(typesText)}},
         std::nullopt},
        {"letters are refused, with Command too; a key without characters with Option held is nothing",
         KeyboardKind::apple,
         {{Key{0, none, chars(u"a")}, refused(typesText)}, {Key{0, command, chars(u"a")}, refused(typesText)},
          {Key{80, option, std::nullopt}, nothing}, {Key{80, command, controlChar}, nothing}},
         std::nullopt},
        {"fn held does not block a plain key", KeyboardKind::apple, {{Key{80, fn}, candidate(80, press)}},
         TriggerSpec{80, press}},
        {"Return, Tab, Space, Delete, Escape, Enter, Forward Delete and the arrows are refused whatever the "
         "modifiers",
         KeyboardKind::other,
         {{Key{36, none, chars(u"\r")}, refused(typesText)}, {Key{48, command}, refused(typesText)},
          {Key{49, shift, chars(u" ")}, refused(typesText)}, {Key{51}, refused(typesText)},
          {Key{53, option}, refused(typesText)}, {Key{76}, refused(typesText)}, {Key{117}, refused(typesText)},
          {Key{123}, refused(typesText)}, {Key{124, shift}, refused(typesText)}, {Key{125}, refused(typesText)},
          {Key{126}, refused(typesText)}},
         std::nullopt},
        // Every program needs them, and a grab of a keypad key takes its Num Lock variant, which types.
        {"Insert, Home, End, Page Up, Page Down and the keypad's digits and point are refused like the shortcut "
         "recorder refuses them",
         KeyboardKind::other,
         {{Key{114}, refused(typesText)}, {Key{115}, refused(typesText)}, {Key{119}, refused(typesText)},
          {Key{116}, refused(typesText)}, {Key{121}, refused(typesText)}, {Key{82}, refused(typesText)},
          {Key{92}, refused(typesText)}, {Key{89, none, controlChar}, refused(typesText)},
          {Key{65}, refused(typesText)}, {Key{83, shift}, refused(typesText)}, {Key{80}, candidate(80, press)}},
         TriggerSpec{80, press}},
        {"repeats and modifier key-downs are nothing",
         KeyboardKind::apple,
         {{Key{79, none, controlChar, true}, nothing}, {Key{0, none, chars(u"a"), true}, nothing}, {Key{61}, nothing},
          {Key{63}, nothing}, {Key{57}, nothing}},
         std::nullopt},
        {"after reset the old candidate is a new candidate again",
         KeyboardKind::apple,
         {{Key{79}, candidate(79, press)}, {Reset{}, nothing}, {Key{79}, candidate(79, press)}},
         TriggerSpec{79, press}},
        {"a different candidate replaces the waiting one",
         KeyboardKind::apple,
         {{Key{79}, candidate(79, press)}, {Key{80}, candidate(80, press)}, {Key{79}, candidate(79, press)}},
         TriggerSpec{79, press}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh recorder for each case, since a candidate left over from the case before would
        // turn a first attempt into a confirmation.
        TriggerRecorder recorder(c.kind);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const auto& [attempt, expected] = c.steps[i];
            // Stays as it is for a Reset step, so that the comparison below also holds for steps
            // without an answer.
            RecorderResult result = RecorderResult::none();
            // The three branches cover the alternatives of Attempt; another alternative would fall
            // into the last one and be run as a reset.
            if (const auto* key = std::get_if<Key>(&attempt))
                result = recorder.keyDown(key->code, key->flags, key->isRepeat, key->character, rightOptionTap);
            else if (const auto* gesture = std::get_if<Gesture>(&attempt))
                result = recorder.gesture(gesture->gesture, rightOptionTap);
            else
                recorder.reset();
            // The descriptions are compared first because they make a failure readable; the
            // comparison of the results after it is the one that decides equality.
            EXPECT_EQ(result.description().toStdString(), expected.description().toStdString()) << "step " << i;
            EXPECT_EQ(result, expected) << "step " << i;
        }
        // Checked once, after the last step. It catches a confirmation that leaves its candidate
        // behind, which the answers alone would not show.
        EXPECT_EQ(recorder.candidate, c.candidateAfter);
        // Neither attempts nor reset() may change the keyboard kind, on which the brightness
        // warning depends.
        EXPECT_EQ(recorder.kind, c.kind);
    }
}

// A static call, so it needs no recorder and can't disturb a waiting candidate. A refusal carries
// a reason and no spec.
TEST(TriggerRecorder, CapsLockIsAlwaysRefusedWithItsReason)
{
    const RecorderResult result = TriggerRecorder::capsLock();
    EXPECT_EQ(result.kind(), RecorderResult::Kind::refused);
    EXPECT_EQ(result.reason(), capsLockText);
    EXPECT_EQ(result.spec(), std::nullopt);
}

TEST(TriggerRecorder, ConstantsAndEquality)
{
    // These codes are refused whatever the modifiers. The set is not the full list of refused
    // keys: the table above also expects a refusal for 114, 115 and the keypad's 82, which are not
    // in it.
    EXPECT_EQ(TriggerRecorder::refusedCodes, (QSet<quint16>{36, 48, 49, 51, 53, 76, 117, 123, 124, 125, 126}));
    // For these two codes the typed character decides. Code 50 typing "±" becomes a candidate;
    // typing "`" or nothing at all it is refused, although a missing character is fine for a key
    // such as 80.
    EXPECT_EQ(TriggerRecorder::sectionCodes, (QSet<quint16>{10, 50}));
    EXPECT_EQ(TriggerRecorder::sectionCharacters, (QSet<QString>{QStringLiteral("§"), QStringLiteral("±")}));
    EXPECT_EQ(TriggerRecorder::typesText, typesText);

    // Equality takes in the keyboard kind and the waiting candidate. The two start equal, differ
    // from a recorder of the other kind, and part once one of them has been offered something.
    TriggerRecorder a(KeyboardKind::apple);
    TriggerRecorder b(KeyboardKind::apple);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, TriggerRecorder(KeyboardKind::other));
    // Code 79 is not the current trigger, so the offer is kept as a candidate instead of being
    // confirmed; a confirmation would leave no candidate to tell the two apart.
    a.offer({79, press}, TriggerSpec::rightOption());
    EXPECT_NE(a, b);
}

// Calls offer directly, without the checks of keyDown on character and modifiers. The first
// argument is the attempt and the second the current trigger; as they are equal, one offer is
// enough.
TEST(TriggerRecorder, OfferOfTheCurrentTriggerConfirmsWithoutACandidate)
{
    TriggerRecorder recorder(KeyboardKind::other);
    EXPECT_EQ(recorder.offer(TriggerSpec::section(), TriggerSpec::section()),
              RecorderResult::confirmed(TriggerSpec::section()));
    // A candidate kept here would still be waiting after the confirmation.
    EXPECT_EQ(recorder.candidate, std::nullopt);
}
