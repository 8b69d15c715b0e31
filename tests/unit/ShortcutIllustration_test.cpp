/*
 * Checks what the setup picture shows for the shortcut step: the big key cap, the instruction line
 * and the list of good keys. The picture holds the stored trigger and keyboard details, while the
 * SetupFlow holds what was pressed during setup, and each query combines the two. A candidate
 * recorded in the flow takes precedence over the stored trigger, so the tests feed presses to the
 * flow and ask the same picture again.
 */
#include "setup/ShortcutIllustration.h"

#include "setup/SetupCopy.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace mendra;

namespace {

constexpr SetupFacts granted{true, true, true};
const TriggerSpec rightAlt = TriggerSpec::rightOption();
const TriggerSpec f16{106, TriggerMode::press};

SetupFlow shortcutStep(KeyboardKind keyboard = KeyboardKind::other)
{
    return SetupFlow(granted, SetupStep::shortcut, 0, false, keyboard);
}

// Flattens each entry to one string, such as \"right Alt tap *\", where the star means emphasised,
// so a whole list can be compared at once.
QStringList caps(const QList<ShortcutIllustration::GoodKey>& keys)
{
    QStringList all;
    for (const auto& key : keys)
        all.append(key.cap + u' ' + key.mode + (key.marked ? QStringLiteral(" *") : QString()));
    return all;
}

} // namespace

TEST(ShortcutIllustration, TriggerOffShowsTheShortcutCapsAndAskForIt)
{
    const SetupFlow flow = shortcutStep();
    const ShortcutIllustration picture{std::nullopt, KeyboardKind::other, TapTrigger::off, KeyboardFamily::ansi};
    EXPECT_EQ(picture.bigCap(flow), std::nullopt);
    EXPECT_EQ(picture.shownLine(flow), "press your shortcut");
    EXPECT_EQ(SetupCopy::capitalised(picture.shownLine(flow)), "Press your shortcut");
    EXPECT_EQ(picture.marked(flow), std::nullopt);
    EXPECT_EQ(caps(picture.goodKeys(flow)),
              QStringList({"right Alt tap", "right Ctrl double-tap", "Pause press", "PrintScr press"}));
    // A screen reader reads the picture as one sentence.
    EXPECT_EQ(picture.accessibilityLabel(flow), "Press your shortcut. Good keys on this keyboard: tap right Alt, "
                                                "double-tap right Ctrl, press Pause, press PrintScr.");
}

TEST(ShortcutIllustration, TheStoredSectionKeyOnAnIsoKeyboardIsEmphasised)
{
    const SetupFlow flow = shortcutStep();
    // The section key is stored through the TapTrigger value, not as a trigger spec. So there is
    // no big cap, yet the line and the emphasis still have to follow it.
    const ShortcutIllustration picture{std::nullopt, KeyboardKind::other, TapTrigger::section, KeyboardFamily::iso};
    EXPECT_EQ(picture.bigCap(flow), std::nullopt);
    EXPECT_EQ(picture.shownLine(flow), "press \u00A7");
    const auto keys = picture.goodKeys(flow);
    // Four keys for a PC keyboard plus the section key. The check must stop the test on failure,
    // because back() needs a list that isn't empty.
    ASSERT_EQ(keys.size(), 5);
    EXPECT_TRUE(keys.back().spec.isSection());
    EXPECT_TRUE(keys.back().marked);
    EXPECT_EQ(keys.back().mode, "press");
    EXPECT_EQ(std::count_if(keys.begin(), keys.end(), [](const auto& k) { return k.marked; }), 1);
}

TEST(ShortcutIllustration, ACandidateTakesTheBigCapAndLightsWithEachPress)
{
    SetupFlow flow = shortcutStep();
    const ShortcutIllustration withCurrent{rightAlt, KeyboardKind::other, TapTrigger::key, KeyboardFamily::ansi};
    EXPECT_EQ(withCurrent.bigCap(flow), rightAlt);
    EXPECT_EQ(caps(withCurrent.goodKeys(flow)).first(), "right Alt tap *");

    // From here the candidate F16 replaces right Alt in the cap, the line and the mark, although
    // the picture itself still holds right Alt.
    flow.recordedKey(f16.code, 0, false, std::nullopt, rightAlt, 1);
    ASSERT_EQ(flow.recorder().candidate, f16);
    EXPECT_EQ(withCurrent.bigCap(flow), f16);
    EXPECT_EQ(withCurrent.shownLine(flow), f16.instruction(KeyboardKind::other));
    EXPECT_EQ(withCurrent.marked(flow), f16);
    EXPECT_TRUE(withCurrent.accessibilityLabel(flow).startsWith(
        SetupCopy::capitalised(f16.instruction(KeyboardKind::other)) + QStringLiteral(". Good keys on this keyboard: ")))
        << withCurrent.accessibilityLabel(flow).toStdString();
    // F16 is no suggested key: nothing in the card is emphasised.
    for (const auto& key : withCurrent.goodKeys(flow))
        EXPECT_FALSE(key.marked) << key.cap.toStdString();

    EXPECT_FALSE(ShortcutIllustration::down(flow, 1.5)) << "a candidate press is no press of the trigger";
    // A firing at 2 lights the cap for 0.6 seconds, with the end excluded: 2.59 is still down, 2.6
    // is not. The caller passes the time in, so no clock is needed.
    flow.keyFired(2);
    EXPECT_TRUE(ShortcutIllustration::down(flow, 2));
    EXPECT_TRUE(ShortcutIllustration::down(flow, 2.59));
    EXPECT_FALSE(ShortcutIllustration::down(flow, 2.6));
}

TEST(ShortcutIllustration, SectionAndF18EntriesOnlyOnceSeen)
{
    const ShortcutIllustration ansi{rightAlt, KeyboardKind::apple, TapTrigger::key, KeyboardFamily::ansi};
    SetupFlow flow = shortcutStep(KeyboardKind::apple);
    EXPECT_EQ(ansi.goodKeys(flow).size(), 2);

    // Code 50 with this character counts as the section key, so it becomes the candidate and also
    // adds a third entry, even though the picture was built for an ANSI keyboard.
    flow.recordedKey(50, 0, false, QStringLiteral("\u00B1"), rightAlt, 1);
    ASSERT_TRUE(flow.sectionPressed());
    auto keys = ansi.goodKeys(flow);
    ASSERT_EQ(keys.size(), 3);
    EXPECT_TRUE(keys[2].spec.isSection());
    EXPECT_TRUE(keys[2].marked) << "the section candidate is the same key as the section entry";

    flow.recordedKey(79, 0, true, std::nullopt, rightAlt, 2);
    ASSERT_TRUE(flow.f18Detected());
    // The list is built afresh from the flow on each call, so it has to be fetched again. F18 goes
    // after the section key, which keeps its place at index 2.
    keys = ansi.goodKeys(flow);
    ASSERT_EQ(keys.size(), 4);
    EXPECT_EQ(keys[3].spec, (TriggerSpec{79, TriggerMode::press}));

    // A PC keyboard never suggests F18.
    SetupFlow pc = shortcutStep();
    pc.recordedKey(79, 0, true, std::nullopt, rightAlt, 1);
    const ShortcutIllustration other{rightAlt, KeyboardKind::other, TapTrigger::key, KeyboardFamily::ansi};
    // Four is the plain PC list, the same length as with no key seen at all.
    EXPECT_EQ(other.goodKeys(pc).size(), 4);
}
