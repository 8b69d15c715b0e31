/*
 * Draws the pill through PillSnapshot::render and checks the resulting image and label instead of
 * live items. The tests share one QML engine, built before the first of them and deleted after the
 * last. Each test hands a PillState, and sometimes pins for progress, time or reduced motion, to
 * the fixture's render(), which also reports QML errors. The capsule is then found by its alpha: a
 * threshold of 250 leaves out the faint shadow, while a threshold of 1 catches anything drawn at
 * all.
 */
#include "ViewEngine.h"
#include "ViewPixels.h"
#include "pill/PillSnapshot.h"
#include "shell/BrandTokens.h"

#include <gtest/gtest.h>

#include <QQmlEngine>

using namespace mendra;
using namespace mendra::viewtest;

namespace {

class PillViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ui = new viewtest::ViewEngine; }
    static void TearDownTestSuite() { delete ui; }

    // Uses EXPECT and not ASSERT because a fatal assertion needs a function returning void. A QML
    // error therefore fails the test but still hands back the snapshot.
    static PillSnapshot::Snapshot render(const PillState& state, PillSnapshot::Pins pins = {})
    {
        auto snapshot = PillSnapshot::render(ui->engine, state, pins);
        EXPECT_EQ(snapshot.errors, QString());
        return snapshot;
    }

    static inline viewtest::ViewEngine* ui = nullptr;
};

} // namespace

TEST_F(PillViewTest, FontsOfTheResourceFolderAreRegistered)
{
    const FontRegistry& fonts = ui->fonts;
    EXPECT_TRUE(fonts.problems().isEmpty()) << fonts.problems().join(", ").toStdString();
    EXPECT_TRUE(fonts.registered().contains("Geist-Medium.ttf"));
    EXPECT_TRUE(fonts.registered().contains("InstrumentSerif-Italic.ttf"));
}

TEST_F(PillViewTest, EveryStateShowsItsTitleInACentredCapsule)
{
    for (const auto& [name, state] : PillSnapshot::sampleStates()) {
        SCOPED_TRACE(name.toStdString());
        const auto snapshot = render(state);
        // Fatal, because the pixel positions below rely on this size: the last column is 443 and
        // the last row 43.
        ASSERT_EQ(snapshot.image.size(), QSize(444, 44));
        const QRect capsule = boundsWithAlphaAtLeast(snapshot.image, 250);
        if (!state.isVisible()) {
            EXPECT_TRUE(boundsWithAlphaAtLeast(snapshot.image, 1).isEmpty());
            EXPECT_EQ(snapshot.label, QString());
            continue;
        }
        EXPECT_EQ(snapshot.label, state.title());
        // Top 5 plus height 34 leaves 5 rows below in the 44-row image, so the capsule is centred
        // vertically too.
        EXPECT_EQ(capsule.top(), 5);
        EXPECT_EQ(capsule.height(), 34);
        // Compares the free columns on both sides. An odd remainder cannot be split evenly: a
        // capsule 101 wide leaves 343 columns, 171 and 172, hence the tolerance of 1.
        EXPECT_LE(std::abs(capsule.left() - (443 - capsule.right())), 1) << "centred";
        EXPECT_GE(capsule.width(), 14 + 16 + 8 + 14);
    }
}

TEST_F(PillViewTest, CapsuleTakesItsColoursFromThePalette)
{
    const auto snapshot = render(PillState::done(3));
    const QImage& image = snapshot.image;
    const QRect capsule = boundsWithAlphaAtLeast(image, 250);
    const int midX = capsule.center().x();

    // The face inside the padding, the 1-point outline on the top and bottom edges.
    EXPECT_TRUE(near(colourAt(image, capsule.left() + 8, 22), BrandColor::sheet));
    EXPECT_TRUE(near(colourAt(image, midX, capsule.top()), BrandColor::line));
    EXPECT_TRUE(near(colourAt(image, midX, capsule.bottom()), BrandColor::line));
    EXPECT_TRUE(near(colourAt(image, midX, capsule.top() + 1), BrandColor::sheet));

    // The scrim shadow falls mostly below the capsule, faintly.
    const int below = qAlpha(image.pixel(midX, capsule.bottom() + 2));
    const int above = qAlpha(image.pixel(midX, capsule.top() - 2));
    EXPECT_GT(below, above);
    EXPECT_GT(below, 0);
    // 0.14 * 255 is 35.7, cut to 35, so the shadow's alpha may reach 36 at most. That is far under
    // the 250 used to find the capsule.
    EXPECT_LE(below, int(0.14 * 255) + 1);
    EXPECT_TRUE(near(colourAt(image, midX, capsule.bottom() + 1), BrandColor::scrim, 8));
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(image.pixel(443, 43)), 0);
}

TEST_F(PillViewTest, WithoutACompositorNothingIsDrawnOutsideTheCapsule)
{
    PillSnapshot::Pins pins;
    pins.composited = false;
    const auto snapshot = render(PillState::done(3), pins);
    // Bounds at alpha 250 and at alpha 1 coincide only when nothing fainter reaches beyond the
    // solid capsule; a shadow would make the second rectangle larger.
    const QRect capsule = boundsWithAlphaAtLeast(snapshot.image, 250);
    EXPECT_EQ(capsule.height(), 34);
    // No shadow, and edges without partly transparent pixels, which would show black on such a display.
    EXPECT_EQ(boundsWithAlphaAtLeast(snapshot.image, 1), capsule);
    EXPECT_EQ(snapshot.label, "3 fixes");
}

TEST_F(PillViewTest, DoneThreeReadsThreeFixesOnceTheRollEnds)
{
    struct Row {
        double settle;
        QString label;
        bool checkWhole;
        bool checkStarted;
    };
    // The count starts rolling a quarter into the run; the check mark is whole at 70 % of it.
    const Row rows[] = {
        {0, "2 fixes", false, false},
        {0.25, "2 fixes", false, true},
        {0.7, "3 fixes", true, true},
        {1, "3 fixes", true, true},
    };
    // The finished run serves as the reference for the rows below, so no exact pixel count for the
    // check mark has to be written down.
    const auto whole = render(PillState::done(3), {1.0, std::nullopt, false});
    const QRect capsule = boundsWithAlphaAtLeast(whole.image, 250);
    // The icon is 16 high in a 44-high image, so it starts at (44 - 16) / 2 = 14. The same
    // rectangle is reused for each row, which relies on the capsule's left edge staying put while
    // the count rolls.
    const QRect icon(capsule.left() + 14, 14, 16, 16);
    const int wholeMark = darkPixels(whole.image, icon);
    // Guards the comparisons below: with an empty reference, a mark that is never drawn would
    // count as whole.
    ASSERT_GT(wholeMark, 10);

    for (const Row& r : rows) {
        SCOPED_TRACE(r.settle);
        const auto snapshot = render(PillState::done(3), {r.settle, std::nullopt, false});
        EXPECT_EQ(snapshot.label, r.label);
        // At 0 no dark pixel may exist, at 0.25 there are some but fewer than the reference, and
        // from 0.7 on the number equals it.
        const int mark = darkPixels(snapshot.image, icon);
        if (r.checkWhole)
            EXPECT_EQ(mark, wholeMark);
        else
            EXPECT_LT(mark, wholeMark);
        EXPECT_EQ(mark > 0, r.checkStarted);
    }
    EXPECT_EQ(render(PillState::done(1)).label, "1 fix");
}

TEST_F(PillViewTest, AWideMessageRunsPastThePanelOnOneLine)
{
    const QString message = QStringLiteral("The fixing service answered with something this build cannot read, twice");
    const auto snapshot = render(PillState::error(message));
    EXPECT_EQ(snapshot.label, message);
    // Cut by the panel's edges rather than squeezed or wrapped.
    EXPECT_EQ(qAlpha(snapshot.image.pixel(0, 22)), 255);
    // Solid pixels in both the first and the last column mean that the capsule covers the full
    // 444-pixel width.
    EXPECT_EQ(qAlpha(snapshot.image.pixel(443, 22)), 255);
    const QRect capsule = boundsWithAlphaAtLeast(snapshot.image, 250);
    EXPECT_EQ(capsule.top(), 5);
    EXPECT_EQ(capsule.height(), 34);
}

TEST_F(PillViewTest, WorkingDotsWaveUnlessMotionIsReduced)
{
    // The run is pinned at its end, so the two images of a pair can differ by the pinned time
    // alone.
    const auto at = [](double t, bool reduce) { return render(PillState::working(), {1, t, reduce}).image; };
    EXPECT_NE(at(0.3, false), at(0.8, false));
    EXPECT_EQ(at(0.3, true), at(0.8, true));
}

TEST_F(PillViewTest, CapsuleFollowsTheWidthOfItsLabel)
{
    const int narrow = boundsWithAlphaAtLeast(render(PillState::done(0)).image, 250).width();
    const int wide = boundsWithAlphaAtLeast(render(PillState::passDone(3)).image, 250).width();
    EXPECT_LT(narrow + 60, wide);
}
