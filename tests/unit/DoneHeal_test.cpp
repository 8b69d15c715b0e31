/*
 * Samples the healing animation at chosen points of its progress, from 0 to 1, and checks the
 * words, the key and the badge it yields. DoneHeal::scene turns a progress value into a complete
 * frame, while DoneHeal::change gives the span in which one typo turns into its fix. The expected
 * word progress follows from those spans, so a change of timing has to be carried through the
 * numbers in several tests.
 */
#include "setup/DoneHeal.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

using namespace mendra;

namespace {

using Form = SceneWord::Form;

// The five typos of the sentence, by word index: "i", "dont", "no", "i", "tomorow,".
constexpr int typoWords[] = {0, 1, 2, 4, 8};

struct Look {
    Form form;
    double progress;
};

// Compares a frame with the demo sentence word by word. Looks are given in typo order, not by word
// index.
void expectTypos(const DoneHeal::Scene& scene, const std::array<Look, 5>& looks)
{
    // A fatal check, because the loop uses one index for both lists and would run past the shorter
    // one.
    ASSERT_EQ(scene.words.size(), FixDemo::words().size()) << "every word shows, whole";
    for (int n = 0; n < scene.words.size(); ++n) {
        const SceneWord& word = scene.words[n];
        EXPECT_EQ(word.word, n);
        EXPECT_EQ(word.text, FixDemo::words()[n].word);
        const auto typo = std::find(std::begin(typoWords), std::end(typoWords), n);
        if (typo == std::end(typoWords)) {
            EXPECT_EQ(word.form, Form::plain) << n;
            continue;
        }
        // The position within typoWords selects the look: word 4 is found at position 3, so it is
        // compared with looks[3].
        const Look& look = looks[typo - std::begin(typoWords)];
        // The dereference needs each index in typoWords to name a word that has a fix.
        EXPECT_EQ(word.fix, *FixDemo::words()[n].fix);
        EXPECT_EQ(word.form, look.form) << "word " << n;
        EXPECT_NEAR(word.progress, look.progress, 0.005) << "word " << n;
    }
}

} // namespace

TEST(DoneHeal, FramesAtStartMiddleAndEnd)
{
    const DoneHeal::Scene start = DoneHeal::scene(0);
    expectTypos(start, {{{Form::marked, 0}, {Form::marked, 0}, {Form::marked, 0}, {Form::marked, 0},
                         {Form::marked, 0}}});
    EXPECT_FALSE(start.keyDown);
    EXPECT_EQ(start.badge, (SceneBadge{0, -4}));

    // The first three typos are changing, the last two still marked.
    const DoneHeal::Scene middle = DoneHeal::scene(0.5);
    // Progress is the time since a typo's start divided by its length. At 0.5 the first gives (0.5
    // - 0.26) / 0.42 = 0.57 and the second (0.5 - 0.36) / 0.42 = 0.33, while the fourth starts at
    // 0.56 and is still marked.
    expectTypos(middle, {{{Form::resolving, 0.57}, {Form::resolving, 0.33}, {Form::resolving, 0.10},
                          {Form::marked, 0}, {Form::marked, 0}}});
    EXPECT_FALSE(middle.keyDown);
    EXPECT_EQ(middle.badge, (SceneBadge{0, -4}));

    // Every word has settled, the last one included, and the badge stands in place.
    const DoneHeal::Scene end = DoneHeal::scene(1);
    expectTypos(end, {{{Form::fixed, 1}, {Form::fixed, 1}, {Form::fixed, 1}, {Form::fixed, 1}, {Form::fixed, 1}}});
    EXPECT_FALSE(end.keyDown);
    EXPECT_EQ(end.badge, (SceneBadge{1, 0}));
}

TEST(DoneHeal, EveryChangeKeepsItsStartAndEndsByTheEndOfThePlay)
{
    for (int k = 0; k < 5; ++k) {
        const DoneHeal::Span span = DoneHeal::change(k);
        EXPECT_DOUBLE_EQ(span.start, 0.26 + 0.1 * k) << k;
        // The last span is 0.66 + 0.34, exactly the end of the play, so the tiny margin absorbs
        // floating-point rounding.
        EXPECT_LE(span.start + span.length, 1.0 + 1e-12) << k;
    }
    EXPECT_DOUBLE_EQ(DoneHeal::change(3).length, 0.42);
    EXPECT_DOUBLE_EQ(DoneHeal::change(4).length, 0.34);

    // The last typo is still on its way just before the end, and moves steadily towards its fix.
    const SceneWord late = DoneHeal::scene(0.99).words[8];
    EXPECT_EQ(late.form, Form::resolving);
    // The last typo starts at 0.66, so at 0.99 it has covered 0.33 of its 0.34.
    EXPECT_NEAR(late.progress, 0.33 / 0.34, 1e-9);
    double before = 0;
    for (double p = 0.66; p <= 1.0; p += 0.01) {
        const double f = DoneHeal::scene(p).words[8].progress;
        EXPECT_GE(f, before) << p;
        before = f;
    }
}

TEST(DoneHeal, TheKeyIsPressedOnceAndTheBadgeFollowsTheProgress)
{
    // Both sides of each edge are sampled: the key goes down between 0.05 and 0.06 and comes up
    // between 0.24 and 0.25.
    for (const auto& [p, down] : {std::pair{0.05, false}, {0.06, true}, {0.15, true}, {0.24, true}, {0.25, false}})
        EXPECT_EQ(DoneHeal::scene(p).keyDown, down) << p;

    EXPECT_EQ(DoneHeal::scene(0.82).badge, (SceneBadge{0, -4}));
    const SceneBadge coming = DoneHeal::scene(0.91).badge;
    EXPECT_GT(coming.opacity, 0.5);
    EXPECT_LT(coming.opacity, 1);
    // Offset and opacity move together: an opacity of 0.75 would put the badge at -1, and full
    // opacity puts it at 0.
    EXPECT_DOUBLE_EQ(coming.x, -4 * (1 - coming.opacity));
}

TEST(DoneHeal, ReadOutAsOneSentence)
{
    // The caller's instruction opens the label, and the sentence follows in its corrected form.
    EXPECT_EQ(DoneHeal::accessibilityLabel(QStringLiteral("Tap right Alt")),
              "Tap right Alt, and Corvane fixes it: I don't know if I can make it tomorrow, kan jij de offerte nog ff "
              "checken");
}
