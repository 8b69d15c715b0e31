/*
 * Pins down the arithmetic behind a three-stage setup breadcrumb: where its underline stands, how
 * each stage label looks, and when a step change plays. Rows are built from a current step, an
 * optional previous step and a raw progress from 0 to 1, so a moment in the animation can be
 * checked without a clock. Expected values pass that progress through Motion::curve, which ties
 * the tests to the shared easing and not to copied numbers. Label rectangles are keyed by stage
 * index, and the underline is derived from them.
 */
#include "setup/BreadcrumbRow.h"

#include "shell/Motion.h"
#include "support/QtPrinters.h"
#include "support/SetupPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace mendra;

namespace mendra {
// GoogleTest finds this through argument-dependent lookup, so it has to live in the namespace that
// encloses BreadcrumbRow; failures then show named fields instead of raw bytes.
void PrintTo(const BreadcrumbRow::Rule& r, std::ostream* os)
{
    *os << "{midX " << r.midX << ", width " << r.width << ", maxY " << r.maxY << ", opacity " << r.opacity << '}';
}
} // namespace mendra

namespace {

using Step = SetupStep;
using Tone = BreadcrumbRow::Tone;

// Permission, Shortcut and Try it as a row lays them out: middles at 35, 120 and 190.
const BreadcrumbRow::Bounds labels{{0, QRectF(0, 2, 70, 16)}, {1, QRectF(90, 2, 60, 16)}, {2, QRectF(170, 2, 40, 16)}};

::testing::AssertionResult near(const std::optional<BreadcrumbRow::Rule>& actual, const BreadcrumbRow::Rule& expected)
{
    // Returning here keeps the dereferences below from touching an empty optional.
    if (!actual)
        return ::testing::AssertionFailure() << "no rule";
    // The glide multiplies and adds doubles, so values within 1e-9 count as equal.
    const auto close = [](double a, double b) { return std::abs(a - b) < 1e-9; };
    if (close(actual->midX, expected.midX) && close(actual->width, expected.width) &&
        close(actual->maxY, expected.maxY) && close(actual->opacity, expected.opacity))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rule is {" << actual->midX << ", " << actual->width << ", "
                                         << actual->maxY << ", " << actual->opacity << "}";
}

} // namespace

TEST(BreadcrumbRow, TheUnderlineGlidesGrowsAndFadesByTheStepChange)
{
    // Each label rectangle ends at 2 + 16 = 18, which is why maxY stays constant while the other
    // three values move.
    const struct {
        const char* name;
        Step current;
        // Without a previous step there is nothing to glide from, and the underline stands at its
        // final place whatever the progress.
        std::optional<Step> from;
        // midX, width, maxY, opacity as functions of the eased progress c.
        std::function<BreadcrumbRow::Rule(double)> rule;
    } cases[] = {
        {"permission after move grows from the middle", Step::permission, Step::move,
         [](double c) { return BreadcrumbRow::Rule{35, 70 * c, 18, c}; }},
        {"shortcut after permission glides and stretches", Step::shortcut, Step::permission,
         [](double c) { return BreadcrumbRow::Rule{35 + c * 85, 70 - c * 10, 18, 1}; }},
        {"going back glides to permission", Step::permission, Step::shortcut,
         [](double c) { return BreadcrumbRow::Rule{120 - c * 85, 60 + c * 10, 18, 1}; }},
        {"done after try it fades under try it", Step::done, Step::tryIt,
         [](double c) { return BreadcrumbRow::Rule{190, 40, 18, 1 - c}; }},
        {"no previous step stands still", Step::tryIt, std::nullopt,
         [](double) { return BreadcrumbRow::Rule{190, 40, 18, 1}; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (double p : {0.0, 0.25, 0.5, 0.8, 1.0}) {
            const BreadcrumbRow row{c.current, c.from, p};
            // The row receives raw progress and eases it itself, so the expected rule is given the
            // eased value. For shortcut after permission at c = 0.5 that means a middle of 35 +
            // 42.5 = 77.5 and a width of 70 - 5 = 65.
            EXPECT_TRUE(near(row.rule(labels), c.rule(Motion::curve(p)))) << "p = " << p;
        }
    }
}

TEST(BreadcrumbRow, NoUnderlineWithoutAStageToStandUnder)
{
    // The move step shows none, nor does done opened directly.
    EXPECT_EQ((BreadcrumbRow{Step::move, std::nullopt, 1}.rule(labels)), std::nullopt);
    EXPECT_EQ((BreadcrumbRow{Step::done, std::nullopt, 0.5}.rule(labels)), std::nullopt);
    // Move has no label either, so done has no earlier underline that could fade out.
    EXPECT_EQ((BreadcrumbRow{Step::done, Step::move, 0.5}.rule(labels)), std::nullopt);
    // Labels not reported yet: nothing to draw under.
    EXPECT_EQ((BreadcrumbRow{Step::shortcut, Step::permission, 0.5}.rule({})), std::nullopt);
    // The previous stage unknown: the current one grows in as when coming from move.
    const BreadcrumbRow::Bounds onlyShortcut{{1, labels[1]}};
    // Width and opacity grow together from zero at the label's own middle, 90 + 60 / 2 = 120.
    EXPECT_TRUE(near((BreadcrumbRow{Step::shortcut, Step::permission, 0.5}.rule(onlyShortcut)),
                     {120, 60 * Motion::curve(0.5), 18, Motion::curve(0.5)}));
}

TEST(BreadcrumbRow, TheCapsuleHangsFivePointsBelowTheLabel)
{
    // The left edge is 120 - 60 / 2 = 90. The bar is 1.5 high and centred on 18 + 5 = 23, so the
    // five points run to its middle and its top lies at 22.25.
    EXPECT_EQ(BreadcrumbRow::capsule({120, 60, 18, 1}), QRectF(90, 22.25, 60, 1.5));
}

TEST(BreadcrumbRow, LaterBoundsReplaceEarlierOnes)
{
    BreadcrumbRow::Bounds value{{0, QRectF(0, 0, 10, 10)}, {1, QRectF(20, 0, 10, 10)}};
    // Key 1 is in both maps and takes the later rectangle, key 0 survives untouched, and key 2 is
    // added.
    BreadcrumbRow::reduce(value, {{1, QRectF(30, 0, 12, 10)}, {2, QRectF(50, 0, 8, 10)}});
    EXPECT_EQ(value, (BreadcrumbRow::Bounds{
                         {0, QRectF(0, 0, 10, 10)}, {1, QRectF(30, 0, 12, 10)}, {2, QRectF(50, 0, 8, 10)}}));
}

TEST(BreadcrumbRow, StageLabelsByStep)
{
    using Stage = BreadcrumbRow::Stage;
    const Stage permission{QStringLiteral("Permission")};
    const Stage shortcut{QStringLiteral("Shortcut")};
    const Stage tryIt{QStringLiteral("Try it")};
    // Takes the stage by value, so the three title-only constants can be reused for each row of
    // the table.
    const auto with = [](Stage s, bool done, double check, bool semibold, Tone tone) {
        s.done = done;
        s.check = check;
        s.semibold = semibold;
        s.tone = tone;
        return s;
    };
    // The mark has its own window within the change: it opens at 0.15 and lasts 0.65. Raw progress
    // 0.5 is therefore 0.35 / 0.65, about 0.54, of the way through, and easing is applied to that
    // fraction.
    const double drawing = Motion::curve((0.5 - 0.15) / 0.65);
    const struct {
        const char* name;
        BreadcrumbRow row;
        // Looks follow position: stages before the current step are done and inkSoft, the current
        // one is semibold in ink, and later ones use fieldLine. A check below 1 appears just for
        // the stage that this very change finished.
        std::array<Stage, 3> stages;
    } cases[] = {
        {"move: nothing current or done",
         {Step::move, std::nullopt, 1},
         {with(permission, false, 0, false, Tone::fieldLine), with(shortcut, false, 0, false, Tone::fieldLine),
          with(tryIt, false, 0, false, Tone::fieldLine)}},
        {"permission after move",
         {Step::permission, Step::move, 0.5},
         {with(permission, false, 0, true, Tone::ink), with(shortcut, false, 0, false, Tone::fieldLine),
          with(tryIt, false, 0, false, Tone::fieldLine)}},
        {"shortcut after permission: permission's mark draws",
         {Step::shortcut, Step::permission, 0.5},
         {with(permission, true, drawing, false, Tone::inkSoft), with(shortcut, false, 0, true, Tone::ink),
          with(tryIt, false, 0, false, Tone::fieldLine)}},
        {"done after try it: only try it's mark draws",
         {Step::done, Step::tryIt, 0.5},
         {with(permission, true, 1, false, Tone::inkSoft), with(shortcut, true, 1, false, Tone::inkSoft),
          with(tryIt, true, drawing, false, Tone::inkSoft)}},
        {"going back: no marks",
         {Step::permission, Step::shortcut, 0.5},
         {with(permission, false, 0, true, Tone::ink), with(shortcut, false, 0, false, Tone::fieldLine),
          with(tryIt, false, 0, false, Tone::fieldLine)}},
        {"opened at try it: marks complete",
         {Step::tryIt, std::nullopt, 1},
         {with(permission, true, 1, false, Tone::inkSoft), with(shortcut, true, 1, false, Tone::inkSoft),
          with(tryIt, false, 0, true, Tone::ink)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (size_t i = 0; i < SetupSteps::stages.size(); ++i) {
            const Stage look = c.row.stage(SetupSteps::stages[i]);
            EXPECT_EQ(look.title, c.stages[i].title);
            EXPECT_EQ(look.done, c.stages[i].done) << i;
            // The row computes this eased fraction on its own path, so a tiny rounding difference
            // is allowed.
            EXPECT_NEAR(look.check, c.stages[i].check, 1e-12) << i;
            EXPECT_EQ(look.semibold, c.stages[i].semibold) << i;
            EXPECT_EQ(look.tone, c.stages[i].tone) << i;
        }
    }
    // The mark of the finished stage draws between 15 % and 80 % of the change.
    for (const auto& [p, check] : {std::pair{0.0, 0.0}, {0.15, 0.0}, {0.8, 1.0}, {1.0, 1.0}})
        EXPECT_EQ((BreadcrumbRow{Step::shortcut, Step::permission, p}.stage(Step::permission).check), check) << p;
}

TEST(Breadcrumb, PlaysFromThePreviousStepOnlyWhenItMayAnimate)
{
    // The first argument wins when it is present, the second is the fallback, and with neither
    // there is no starting step.
    EXPECT_EQ(Breadcrumb::start(Step::move, Step::shortcut), Step::move);
    EXPECT_EQ(Breadcrumb::start(std::nullopt, Step::shortcut), Step::shortcut);
    EXPECT_EQ(Breadcrumb::start(std::nullopt, std::nullopt), std::nullopt);

    EXPECT_EQ(Breadcrumb::fixedProgress(0.3, true, true), 0.3);
    // An empty result means that no progress is fixed and the change may play. That needs both
    // flags; if either is false, the result is 1, the finished look.
    EXPECT_EQ(Breadcrumb::fixedProgress(std::nullopt, true, true), std::nullopt);
    EXPECT_EQ(Breadcrumb::fixedProgress(std::nullopt, true, false), 1.0);
    EXPECT_EQ(Breadcrumb::fixedProgress(std::nullopt, false, true), 1.0);

    // Move and done are not among the three stages, so there is no title to append.
    EXPECT_EQ(Breadcrumb::accessibilityLabel(Step::move), "Setup");
    EXPECT_EQ(Breadcrumb::accessibilityLabel(Step::permission), "Setup: Permission");
    EXPECT_EQ(Breadcrumb::accessibilityLabel(Step::tryIt), "Setup: Try it");
    EXPECT_EQ(Breadcrumb::accessibilityLabel(Step::done), "Setup");
}
