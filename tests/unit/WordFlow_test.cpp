#include "setup/WordFlow.h"

#include <gtest/gtest.h>

#include <limits>

using namespace mendra;

namespace mendra {
void PrintTo(const WordFlow::Row& row, std::ostream* os)
{
    *os << "{items";
    for (int i : row.items)
        *os << ' ' << i;
    *os << ", width " << row.width << ", height " << row.height << '}';
}
} // namespace mendra

namespace {

QList<QSizeF> widths(std::initializer_list<double> ws, double height = 20)
{
    QList<QSizeF> sizes;
    for (double w : ws)
        sizes.append({w, height});
    return sizes;
}

} // namespace

TEST(WordFlow, WrapsAChildOnlyWhenTheLineWouldGrowPastTheWidth)
{
    using Rows = QList<WordFlow::Row>;
    const struct {
        const char* name;
        double spacing;
        double width;
        QList<QSizeF> sizes;
        Rows rows;
    } cases[] = {
        {"no children", 5, 100, {}, {}},
        {"exactly the width stays one line", 5, 95, widths({40, 50}), {{{0, 1}, 95, 20}}},
        {"a point less wraps", 5, 94, widths({40, 50}), {{{0}, 40, 20}, {{1}, 50, 20}}},
        {"three of 40 with spacing 8 in 136", 8, 136, widths({40, 40, 40}), {{{0, 1, 2}, 136, 20}}},
        {"three of 40 with spacing 8 in 135", 8, 135, widths({40, 40, 40}), {{{0, 1}, 88, 20}, {{2}, 40, 20}}},
        {"a child wider than the width stands alone", 5, 30, widths({10, 50, 10}),
         {{{0}, 10, 20}, {{1}, 50, 20}, {{2}, 10, 20}}},
        {"a wide first child does not leave an empty line", 5, 30, widths({50, 10}), {{{0}, 50, 20}, {{1}, 10, 20}}},
        {"the tallest child sets the line's height", 4, 100, {{10, 14}, {10, 20}, {10, 16}}, {{{0, 1, 2}, 38, 20}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ((WordFlow{c.spacing, 6}.arrange(c.width, c.sizes)), c.rows);
    }
}

TEST(WordFlow, SizeIsTheProposedWidthAndTheLinesStacked)
{
    const WordFlow flow{5, 6};
    EXPECT_EQ(flow.sizeThatFits(120, {}), QSizeF(120, 0));
    EXPECT_EQ(flow.sizeThatFits(std::nullopt, {}), QSizeF(0, 0));
    // Lines of 20 and 18 with 6 between.
    EXPECT_EQ(flow.sizeThatFits(60, {{40, 20}, {40, 18}}), QSizeF(60, 44));
    // Narrower lines still report the proposed width; an overflowing child does not widen it either.
    EXPECT_EQ(flow.sizeThatFits(200, widths({40, 50})), QSizeF(200, 20));
    EXPECT_EQ(flow.sizeThatFits(30, widths({80})), QSizeF(30, 20));
    // Without a width everything stands on one line, and that line is the width.
    EXPECT_EQ(flow.sizeThatFits(std::nullopt, widths({40, 50, 60})), QSizeF(160, 20));
    EXPECT_EQ((WordFlow{0, 6}.sizeThatFits(60, {{40, 20}, {40, 30}})), QSizeF(60, 56));
}

TEST(WordFlow, PlacesLinesFromTheLeadingEdgeWithChildrenOnTheLinesBottom)
{
    const WordFlow flow{5, 6};
    const QList<QSizeF> sizes{{30, 20}, {20, 16}, {40, 14}, {10, 20}};
    // In 60 wide: [30, 20] then [40, 10]; the second line holds a 14 and a 20 high child.
    const QList<QPointF> corners = flow.place(QRectF(100, 50, 60, 200), sizes);
    EXPECT_EQ(corners, (QList<QPointF>{{100, 50}, {135, 54}, {100, 82}, {145, 76}}));

    EXPECT_TRUE(flow.place(QRectF(0, 0, 100, 100), {}).isEmpty());
    // A child wider than the bounds overflows to the trailing side.
    EXPECT_EQ(flow.place(QRectF(0, 0, 30, 100), widths({80})), QList<QPointF>{QPointF(0, 0)});
}
