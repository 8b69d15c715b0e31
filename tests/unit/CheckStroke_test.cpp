/*
 * Checks that the three corners of a check mark scale with their rectangle, and that trimming the
 * mark to a fraction keeps that share of its total length, measured along the line from the first
 * corner.
 */
#include "setup/CheckStroke.h"

#include <gtest/gtest.h>

#include <QLineF>

#include <cmath>
#include <limits>

using namespace mendra;

namespace {

double length(const QList<QPointF>& points)
{
    double total = 0;
    for (int i = 1; i < points.size(); ++i)
        total += QLineF(points[i - 1], points[i]).length();
    return total;
}

} // namespace

TEST(CheckStroke, ThePolylineScalesToItsRectangle)
{
    // Unequal offsets and sides expose swapped axes: the first corner lies at 0.06 of the width
    // and 0.55 of the height, so 10 + 6 and 20 + 27.5.
    const auto corners = CheckStroke::points(QRectF(10, 20, 100, 50));
    EXPECT_EQ(corners[0], QPointF(16, 47.5));
    EXPECT_EQ(corners[1], QPointF(48, 64));
    EXPECT_EQ(corners[2], QPointF(106, 27));
}

TEST(CheckStroke, ATrimmedMarkIsDrawnFromItsFirstStroke)
{
    const QRectF square(0, 0, 8, 8);
    const auto corners = CheckStroke::points(square);
    const double whole = length({corners[0], corners[1], corners[2]});

    EXPECT_TRUE(CheckStroke::trimmed(square, 0).isEmpty());
    EXPECT_TRUE(CheckStroke::trimmed(square, -1).isEmpty());
    // Every ordered comparison with NaN is false, so a plain "not above zero" check written as p
    // <= 0 would let it through.
    EXPECT_TRUE(CheckStroke::trimmed(square, std::numeric_limits<double>::quiet_NaN()).isEmpty());

    // Half-way the pen has passed the bottom point: the down-stroke is about a third of the mark.
    const auto half = CheckStroke::trimmed(square, 0.5);
    ASSERT_EQ(half.size(), 3);
    EXPECT_EQ(half[0], corners[0]);
    EXPECT_EQ(half[1], corners[1]);
    EXPECT_NEAR(length(half), whole / 2, 1e-9);
    const double down = QLineF(corners[0], corners[1]).length();
    EXPECT_NEAR(down / whole, 1.0 / 3, 0.03);
    // The point lies on the long stroke.
    const QLineF up(corners[1], corners[2]);
    EXPECT_NEAR(QLineF(corners[1], half[2]).angle(), up.angle(), 1e-6);

    // Early on only part of the down-stroke.
    const auto early = CheckStroke::trimmed(square, 0.1);
    ASSERT_EQ(early.size(), 2);
    EXPECT_NEAR(length(early), whole * 0.1, 1e-9);

    // Fractions above 1 give the whole mark and don't extend the last stroke.
    for (double p : {1.0, 1.5}) {
        const auto all = CheckStroke::trimmed(square, p);
        EXPECT_EQ(all, (QList<QPointF>{corners[0], corners[1], corners[2]})) << p;
    }
}
