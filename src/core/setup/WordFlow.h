#pragma once
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

namespace mendra {

// Sets children (one word each) left to right and wraps them onto further lines like words in a paragraph, never
// breaking or squeezing one. Children are given by their ideal sizes, in order; nothing is kept between passes.
struct WordFlow {
    double spacing = 0;     // between neighbours on a line
    double lineSpacing = 0; // between lines

    // One line: the children's indices in order, their widths plus one spacing between neighbours, the tallest.
    struct Row {
        QList<int> items;
        double width = 0;
        double height = 0;
        bool operator==(const Row&) const = default;
    };

    // A child that does not fit starts a new line unless the line is empty: a child wider than `width` stands
    // alone and overflows, and a line exactly as wide as `width` stays one line.
    QList<Row> arrange(double width, const QList<QSizeF>& sizes) const;
    // Without a width everything falls on one line. The width asked for is the given one, else the widest line.
    QSizeF sizeThatFits(std::optional<double> width, const QList<QSizeF>& sizes) const;
    // Each child's top-left corner, by index: lines start at the leading edge, children of a line share its
    // bottom edge.
    QList<QPointF> place(const QRectF& bounds, const QList<QSizeF>& sizes) const;
};

} // namespace mendra
