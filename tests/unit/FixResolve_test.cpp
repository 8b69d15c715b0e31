/*
 * Checks how a misspelled word turns into its correction as progress runs from 0 to 1. The tests
 * follow the data: letter differences become runs, each change gets its time window, and frame()
 * gives the pieces at one moment with their opacities, offsets and widths. Expected values go
 * through the same Motion::curve, so they pin down the windows rather than the shape of the curve.
 * The last two tests cover the geometry of the strike line and of a row of letters.
 */
#include "shell/FixResolve.h"
#include "shell/Motion.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace mendra;
using FixResolve::Form;
using FixResolve::Piece;
using LetterDiff::Kind;

namespace {

// A piece in short: what it shows in ink and in the fix colour, and at which opacities and width.
struct Look {
    QString ink;
    double inkOpacity;
    QString fix;
    double fixOpacity;
    double underline;
    double letterWidth;
};

void expectLooks(const FixResolve::Frame& frame, const std::vector<Look>& looks, double tolerance = 1e-9)
{
    // The loop indexes both lists with the same number, so a size mismatch has to end the helper
    // here. ASSERT returns from this function only; the calling test goes on.
    ASSERT_EQ(frame.pieces.size(), qsizetype(looks.size()));
    for (size_t i = 0; i < looks.size(); ++i) {
        SCOPED_TRACE(i);
        const Piece& p = frame.pieces[qsizetype(i)];
        EXPECT_EQ(p.inkText, looks[i].ink);
        EXPECT_EQ(p.fixText, looks[i].fix);
        EXPECT_NEAR(p.ink.opacity, looks[i].inkOpacity, tolerance);
        EXPECT_NEAR(p.fix.opacity, looks[i].fixOpacity, tolerance);
        EXPECT_NEAR(p.underline, looks[i].underline, tolerance);
        EXPECT_NEAR(p.letterWidth, looks[i].letterWidth, tolerance);
    }
}

} // namespace

TEST(FixResolve, SwappedLettersMakeFourRunsThatChangeAtZeroAndAThird)
{
    const auto ops = LetterDiff::ops("teh", "the");
    ASSERT_TRUE(ops);
    // Keep and remove read in order spell "teh"; keep and add spell "the".
    const QList<FixResolve::Run> expected{{"t", Kind::keep}, {"e", Kind::remove}, {"h", Kind::keep}, {"e", Kind::add}};
    EXPECT_EQ(FixResolve::runs(*ops), expected);
    EXPECT_EQ(FixResolve::changeWindow(0, 2), std::make_pair(0.0, 0.51));
    EXPECT_NEAR(FixResolve::changeWindow(1, 2).first, 0.34, 1e-12);
    EXPECT_NEAR(FixResolve::changeWindow(1, 2).second, 0.85, 1e-12);
    EXPECT_TRUE(FixResolve::runs({}).isEmpty());
}

TEST(FixResolve, ChangesStartStaggeredAndAllEndBy0_85)
{
    struct Row {
        int k, n;
        double start;
    };
    // Starts are spread evenly from 0 to 0.34, as 0.34 x k / (n - 1): k = 1 of 3 gives 0.17, and
    // the last change starts at 0.34 however many there are. A single change starts at 0, where
    // that formula would divide by zero.
    const Row rows[] = {{0, 1, 0}, {0, 3, 0}, {1, 3, 0.17}, {2, 3, 0.34}, {3, 4, 0.34}};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.k << " of " << r.n);
        const auto [start, end] = FixResolve::changeWindow(r.k, r.n);
        EXPECT_NEAR(start, r.start, 1e-12);
        EXPECT_NEAR(end - start, 0.51, 1e-12);
        EXPECT_LE(end, 0.85 + 1e-12);
    }
}

TEST(FixResolve, FramesOfTehToTheFromFirstToLast)
{
    // The first frame is the user's word in ink: the removed "e" whole, the added "e" without width or colour.
    expectLooks(FixResolve::frame("teh", "the", 0), {{"t", 1, "t", 0, 0, 1},
                                                      {"e", 1, "", 0, 0, 1},
                                                      {"h", 1, "h", 0, 0, 1},
                                                      {"", 0, "e", 0, 0, 0}});
    EXPECT_EQ(FixResolve::frame("teh", "the", 0).form, Form::letters);

    // Mid-run: the first change is done, the second half way through its window, the underline not yet begun.
    const double mid = 0.5;
    // Kept letters change colour over 0 to 0.6, apart from the windows of the changes. At 0.5 they
    // are 0.83 of the way, the added "e" is at 0.16 / 0.51 = 0.31 and the removed one at 0.98.
    const double a = Motion::curve(mid / 0.6);
    const double second = Motion::curve((mid - 0.34) / 0.51);
    const double first = Motion::curve(mid / 0.51);
    expectLooks(FixResolve::frame("teh", "the", mid), {{"t", 1 - a, "t", a, 0, 1},
                                                        {"e", 1 - first, "", 0, 0, 1 - first},
                                                        {"h", 1 - a, "h", a, 0, 1},
                                                        {"", 0, "e", second, 0, second}});

    // Just before the end it already looks like the fixed word; at 1 (and beyond) it is the fixed word.
    expectLooks(FixResolve::frame("teh", "the", 0.999), {{"t", 0, "t", 1, 1, 1},
                                                          {"e", 0, "", 0, 0, 0},
                                                          {"h", 0, "h", 1, 1, 1},
                                                          {"", 0, "e", 1, 1, 1}},
                1e-3);
    for (double p : {1.0, 1.5}) {
        const auto settled = FixResolve::frame("teh", "the", p);
        EXPECT_EQ(settled.form, Form::settled);
        expectLooks(settled, {{"", 0, "the", 1, 1, 1}});
    }
}

TEST(FixResolve, RemovedLettersDriftUpAndAddedOnesRiseFromBelow)
{
    // 0.2 is inside the first window but before the second opens at 0.34, so piece 1 is already
    // rising while piece 3 waits 4 below its place. Negative y is up.
    const auto frame = FixResolve::frame("teh", "the", 0.2);
    const double t = Motion::curve(0.2 / 0.51);
    EXPECT_NEAR(frame.pieces[1].ink.offsetY, -4 * t, 1e-12);
    EXPECT_EQ(frame.pieces[3].fix.offsetY, 4.0) << "the second change has not started";
    EXPECT_EQ(frame.pieces[0].ink.offsetY, 0.0);
    EXPECT_EQ(FixResolve::frame("teh", "the", 0).pieces[3].fix.offsetY, 4.0);
    EXPECT_EQ(FixResolve::frame("teh", "the", 0.9).pieces[3].fix.offsetY, 0.0);
}

TEST(FixResolve, TheSameWordOnlyChangesColourThenGainsItsUnderline)
{
    // The underline runs from 0.55 to 1 and so overlaps the end of the colour change: at 0.6 it is
    // 0.05 / 0.45 = 0.11 of the way, at 0.55 still 0.
    const auto colourDone = FixResolve::frame("fine", "fine", 0.6);
    expectLooks(colourDone, {{"fine", 0, "fine", 1, Motion::curve(0.05 / 0.45), 1}});
    expectLooks(FixResolve::frame("fine", "fine", 0.55), {{"fine", 1 - Motion::curve(0.55 / 0.6), "fine",
                                                           Motion::curve(0.55 / 0.6), 0, 1}});
}

TEST(FixResolve, WordsTooLongTooDifferentOrEmptyCrossFadeWhole)
{
    // The two long words differ by one added letter, so it is their length that rules out letter
    // pieces.
    const QString longWord(41, u'a');
    for (const auto& [from, to] : std::vector<std::pair<QString, QString>>{
             {longWord, longWord + "b"}, {"", "the"}, {"cat", ""}, {"ab", "xy"}}) {
        SCOPED_TRACE(from.toStdString() + " -> " + to.toStdString());
        const auto start = FixResolve::frame(from, to, 0);
        EXPECT_EQ(start.form, Form::crossFade);
        expectLooks(start, {{from, 1, to, 0, 1, 1}});
        EXPECT_EQ(start.pieces[0].fix.offsetY, 4.0);
        // A cross-fade has no windows: progress goes straight into the curve, and the underline is
        // full from the start.
        const double d = Motion::curve(0.3);
        const auto mid = FixResolve::frame(from, to, 0.3);
        expectLooks(mid, {{from, 1 - d, to, d, 1, 1}});
        EXPECT_NEAR(mid.pieces[0].ink.offsetY, -4 * d, 1e-12);
        EXPECT_EQ(FixResolve::frame(from, to, 1).form, Form::settled);
    }
}

TEST(FixResolve, StrikeLineGrowsFromTheLeadingEdgeOnAWholePoint)
{
    const QSizeF word(40, 17);
    EXPECT_EQ(FixResolve::strikeLine(word, 0), QRectF(0, 10, 0, 1)); // 0.56 x 17 = 9.52
    EXPECT_EQ(FixResolve::strikeLine(word, 0.5), QRectF(0, 10, Motion::curve(0.5) * 40, 1));
    EXPECT_EQ(FixResolve::strikeLine(word, 1), QRectF(0, 10, 40, 1));
    EXPECT_EQ(FixResolve::strikeLine(word, 3), QRectF(0, 10, 40, 1));
    // In doubles 0.56 x 25 lands just above 14, so plain rounding up would give 15; 12.5 does the
    // same just above 7.
    EXPECT_EQ(FixResolve::strikeLine(QSizeF(10, 25), 1).top(), 14.0) << "0.56 x 25 = 14";
    EXPECT_EQ(FixResolve::strikeLine(QSizeF(10, 12.5), 1).top(), 7.0) << "7.0 exactly";
}

TEST(LetterRow, SlotsShrinkWithTheirShareAndWiderPiecesHangOverBothSides)
{
    const auto none = LetterRow::place({}, {});
    EXPECT_TRUE(none.origins.isEmpty());
    EXPECT_EQ(none.size, QSizeF(0, 0));

    // A slot is width times share: 10, 0 and 6, starting at 0, 10 and 10. The third piece is
    // centred on its slot: 10 + 3 - 6 = 7.
    const auto placed = LetterRow::place({{10, 16}, {8, 16}, {12, 18}}, {1, 0, 0.5});
    ASSERT_EQ(placed.origins.size(), 3);
    EXPECT_EQ(placed.origins[0], QPointF(0, 0));
    // No room, centred on its place between its neighbours.
    EXPECT_EQ(placed.origins[1], QPointF(10 - 4, 0));
    // Half its width: centred on a 6-point slot starting at 10.
    EXPECT_EQ(placed.origins[2], QPointF(10 - 3, 0));
    // The slots add up to 10 + 0 + 6, and the height is that of the tallest piece, whatever its
    // share.
    EXPECT_EQ(placed.size, QSizeF(16, 18));
}
