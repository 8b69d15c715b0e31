/*
 * Checks how the demo scene turns a FixDemo frame into what is drawn. FixDemoScene::frame picks
 * the moment, from a pinned time, the running clock or the still; words turns that frame into
 * SceneWords with a form each, and badge gives the opacity and offset of the badge. Most tests
 * name a time in seconds, build the frame with FixDemo::frame and compare the result with the
 * expected words or badge.
 */
#include "setup/FixDemoScene.h"

#include "shell/Motion.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace mendra;

namespace {

using Form = SceneWord::Form;

// Gives the text a viewer would read: the fix for a fixed word, and the typed text for every other
// form, including a struck typo.
QStringList texts(const QList<SceneWord>& words)
{
    QStringList all;
    for (const SceneWord& w : words)
        all.append(w.form == Form::fixed ? w.fix : w.text);
    return all;
}

QList<Form> forms(const QList<SceneWord>& words)
{
    QList<Form> all;
    for (const SceneWord& w : words)
        all.append(w.form);
    return all;
}

} // namespace

TEST(FixDemoScene, TheFrameIsPinnedStillOrRunning)
{
    const FixDemo::Frame still = FixDemo::frame(0, true);
    const struct {
        const char* name;
        std::optional<double> pinned;
        bool animate;
        bool reduceMotion;
        bool plays;
        FixDemo::Frame frame;
    } cases[] = {
        {"pinned", 1.3, true, false, false, FixDemo::frame(1.3, false)},
        {"pinned, reduced motion ignored", 1.3, false, true, false, FixDemo::frame(1.3, false)},
        {"not animating", std::nullopt, false, false, false, still},
        {"reduced motion", std::nullopt, true, true, false, still},
        {"running", std::nullopt, true, false, true, FixDemo::frame(3.4, false)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FixDemoScene::plays(c.pinned, c.animate, c.reduceMotion), c.plays);
        EXPECT_EQ(FixDemoScene::frame(c.pinned, c.animate, c.reduceMotion, 3.4), c.frame);
    }
}

TEST(FixDemoScene, WordsAppearAsTheyAreTypedAndAreMarkedOnlyWhole)
{
    // 34 characters: the first eight words whole, "tomorow" without its comma and unmarked, no Dutch yet.
    const QList<SceneWord> typing = FixDemoScene::words(FixDemo::frame(1.3, false));
    EXPECT_EQ(texts(typing), QStringList({"i", "dont", "no", "if", "i", "can", "make", "it", "tomorow"}));
    EXPECT_EQ(forms(typing), (QList<Form>{Form::marked, Form::marked, Form::marked, Form::plain, Form::marked,
                                          Form::plain, Form::plain, Form::plain, Form::plain}));
    EXPECT_TRUE(FixDemoScene::words(FixDemo::frame(0, false)).isEmpty()) << "an empty box at the start";

    // Whole, just before the flip: the five typos marked.
    const QList<SceneWord> typed = FixDemoScene::words(FixDemo::frame(3.6, false));
    EXPECT_EQ(typed.size(), 16);
    EXPECT_EQ(typed[8].form, Form::marked);
    EXPECT_EQ(typed[8].text, "tomorow,");
    EXPECT_EQ(typed[15].form, Form::plain);
}

TEST(FixDemoScene, TyposFlipTogetherThenStandFixed)
{
    // The flip runs from 3.6 to 3.9 s, so 3.75 is its middle: (3.75 - 3.6) / 0.3 = 0.5, which then
    // goes through the motion curve.
    const QList<SceneWord> flipping = FixDemoScene::words(FixDemo::frame(3.75, false));
    // The positions of the five typos: i, dont, no, i and tomorow.
    for (int n : {0, 1, 2, 4, 8}) {
        EXPECT_EQ(flipping[n].form, Form::flipping) << n;
        EXPECT_DOUBLE_EQ(flipping[n].progress, Motion::curve(0.5)) << n;
    }
    // Takes the progress as it is, without the curve. At the half the typo and its fix are equally
    // visible and sit 2 to either side of the line.
    const SceneWord::Flip half = SceneWord::flip(0.5);
    EXPECT_DOUBLE_EQ(half.typoOpacity, 0.5);
    EXPECT_DOUBLE_EQ(half.typoY, -2);
    EXPECT_DOUBLE_EQ(half.fixOpacity, 0.5);
    EXPECT_DOUBLE_EQ(half.fixY, 2);

    const QList<SceneWord> fixed = FixDemoScene::words(FixDemo::frame(3.9, false));
    EXPECT_EQ(texts(fixed).join(u' '), FixDemo::after());
    EXPECT_EQ(forms(fixed).count(Form::fixed), 5);
}

TEST(FixDemoScene, TheStillStrikesEachTypoBeforeItsFix)
{
    const QList<SceneWord> still = FixDemoScene::words(FixDemo::frame(0, true));
    // The 16 words plus a second entry for each of the five typos, since the still shows a typo
    // and its fix side by side.
    ASSERT_EQ(still.size(), 21);
    EXPECT_EQ(still[0], (SceneWord{Form::struck, 0, "i", "I", 1}));
    EXPECT_EQ(still[1], (SceneWord{Form::fixed, 0, "i", "I", 1}));
    EXPECT_EQ(still[2].form, Form::struck);
    EXPECT_EQ(still[2].text, "dont");
    EXPECT_EQ(still[3].fix, "don't");
}

TEST(FixDemoScene, TheBadgeComesInOnceFixedAndGoesWithTheNextRound)
{
    // The seconds go in next to the frame because the frame repeats every 6 s: the frames at 0.12
    // and 6.12 look alike, yet only the later one has a badge of the round before to fade out.
    const auto badgeAt = [](double seconds) {
        return FixDemoScene::badge(FixDemo::frame(seconds, false), seconds);
    };
    EXPECT_EQ(badgeAt(3.89), (SceneBadge{0, -4}));
    EXPECT_EQ(badgeAt(3.9), (SceneBadge{0, -4}));
    // Half way at 0.12 s, so the badge takes 0.24 s to come in and is whole by 4.2.
    EXPECT_NEAR(badgeAt(3.9 + 0.12).opacity, Motion::curve(0.5), 1e-9);
    EXPECT_EQ(badgeAt(4.2), (SceneBadge{1, 0}));
    EXPECT_EQ(badgeAt(5.99), (SceneBadge{1, 0}));
    // The next round takes it away over the same time; the first round had none to take.
    EXPECT_NEAR(badgeAt(6.12).opacity, 1 - Motion::curve(0.5), 1e-9);
    EXPECT_NEAR(badgeAt(6.12).x, -4 * Motion::curve(0.5), 1e-9);
    EXPECT_EQ(badgeAt(6.3), (SceneBadge{0, -4}));
    EXPECT_EQ(badgeAt(0.12), (SceneBadge{0, -4}));
    // The still shows it whole.
    EXPECT_EQ(FixDemoScene::badge(FixDemo::frame(0, true), 1.0), (SceneBadge{1, 0}));
}

TEST(FixDemoScene, KeyRowAndLabel)
{
    EXPECT_EQ(FixDemoScene::leadWord(QStringLiteral("Tap right Alt")), "Tap");
    EXPECT_EQ(FixDemoScene::leadWord(QStringLiteral("  Double-tap   right Ctrl")), "Double-tap");
    // Without a first word to take, from an empty or a blank text, the row falls back to "Press".
    EXPECT_EQ(FixDemoScene::leadWord(QString()), "Press");
    EXPECT_EQ(FixDemoScene::leadWord(QStringLiteral("   ")), "Press");
    EXPECT_EQ(FixDemoScene::accessibilityLabel(QStringLiteral("Press your shortcut")),
              "Type with mistakes, Press your shortcut, and Corvane fixes them: I don't know if I can make it "
              "tomorrow, kan jij de offerte nog ff checken");
}
