#include "drawing/DrawnCheck.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

using namespace mendra;

namespace {

// The check drawn at `progress` into a 16 x 16 image, 4x for detail.
QImage drawn(double progress)
{
    DrawnCheck check;
    check.setSize(QSizeF(16, 16));
    check.setColor(Qt::black);
    check.setProgress(progress);
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.scale(4, 4);
    check.paint(&painter);
    return image;
}

// Inked pixels left and right of the mark's bottom point (x = 0.38 of the width).
std::pair<int, int> inked(const QImage& image)
{
    int left = 0, right = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 128)
                (x < 0.38 * image.width() ? left : right) += 1;
    return {left, right};
}

} // namespace

TEST(DrawnCheck, DrawsFromItsFirstStrokeAsItsProgressGrows)
{
    EXPECT_EQ(inked(drawn(0)), std::make_pair(0, 0)) << "nothing at 0";

    const auto [halfLeft, halfRight] = inked(drawn(0.5));
    const auto [wholeLeft, wholeRight] = inked(drawn(1));
    // Half-way: the short down-stroke whole, part of the long up-stroke.
    EXPECT_NEAR(halfLeft, wholeLeft, wholeLeft * 0.1);
    EXPECT_GT(halfRight, wholeRight / 4);
    EXPECT_LT(halfRight, wholeRight * 3 / 4);
}
