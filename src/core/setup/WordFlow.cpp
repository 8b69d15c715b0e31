#include "setup/WordFlow.h"

#include <algorithm>
#include <limits>

namespace mendra {

QList<WordFlow::Row> WordFlow::arrange(double width, const QList<QSizeF>& sizes) const
{
    QList<Row> rows;
    Row row;
    for (int i = 0; i < sizes.size(); ++i) {
        const QSizeF size = sizes[i];
        const double needed = row.items.isEmpty() ? size.width() : row.width + spacing + size.width();
        if (needed > width && !row.items.isEmpty()) {
            rows.append(row);
            row = Row();
        }
        row.width = row.items.isEmpty() ? size.width() : row.width + spacing + size.width();
        row.height = std::max(row.height, size.height());
        row.items.append(i);
    }
    if (!row.items.isEmpty())
        rows.append(row);
    return rows;
}

QSizeF WordFlow::sizeThatFits(std::optional<double> width, const QList<QSizeF>& sizes) const
{
    const QList<Row> rows = arrange(width.value_or(std::numeric_limits<double>::infinity()), sizes);
    double widest = 0;
    double height = 0;
    for (const Row& row : rows) {
        widest = std::max(widest, row.width);
        height += row.height;
    }
    if (!rows.isEmpty())
        height += lineSpacing * double(rows.size() - 1);
    return {width.value_or(widest), height};
}

QList<QPointF> WordFlow::place(const QRectF& bounds, const QList<QSizeF>& sizes) const
{
    QList<QPointF> corners(sizes.size());
    double y = bounds.top();
    for (const Row& row : arrange(bounds.width(), sizes)) {
        double x = bounds.left();
        for (int i : row.items) {
            corners[i] = QPointF(x, y + row.height - sizes[i].height());
            x += sizes[i].width() + spacing;
        }
        y += row.height + lineSpacing;
    }
    return corners;
}

} // namespace mendra
