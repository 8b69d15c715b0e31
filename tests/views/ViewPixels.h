#pragma once
#include <QColor>
#include <QImage>
#include <QRect>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

// Reading rendered views: where they draw, in which colours.
namespace mendra::viewtest {

// The smallest rectangle holding every pixel of at least `alpha`.
inline QRect boundsWithAlphaAtLeast(const QImage& image, int alpha)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) >= alpha)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

inline QColor colourAt(const QImage& image, int x, int y)
{
    return QColor::fromRgba(qUnpremultiply(image.pixel(x, y)));
}

// Whether `actual` is the colour of `token` (0xRRGGBB), within `tolerance` per channel.
inline ::testing::AssertionResult near(const QColor& actual, quint32 token, int tolerance = 2)
{
    const QColor expected = QColor::fromRgb(token & 0xFFFFFF);
    if (std::abs(actual.red() - expected.red()) <= tolerance &&
        std::abs(actual.green() - expected.green()) <= tolerance &&
        std::abs(actual.blue() - expected.blue()) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.name().toStdString() << " is not " << expected.name().toStdString();
}

// Opaque pixels inside `box` (the whole image when empty) for which `test` holds.
inline int countPixels(const QImage& image, const std::function<bool(const QColor&)>& test, QRect box = {})
{
    if (box.isEmpty())
        box = image.rect();
    int count = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (qAlpha(image.pixel(x, y)) > 200 && test(colourAt(image, x, y)))
                ++count;
    return count;
}

// Dark (ink-like) pixels inside a box.
inline int darkPixels(const QImage& image, const QRect& box)
{
    return countPixels(image, [](const QColor& c) { return qGray(c.rgb()) < 120; }, box);
}

// Pixels of colours close to `token`: text drawn in it, lines, faces.
inline int pixelsOf(const QImage& image, quint32 token, int tolerance = 24, QRect box = {})
{
    return countPixels(image, [&](const QColor& c) { return near(c, token, tolerance); }, box);
}

// The largest difference of one channel (alpha included) between two pictures of one size; 255 when the sizes
// differ.
inline int largestDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return 255;
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return largest;
}

// Pixels in the fix colour (a dark green) or a lighter shade of it: ink and inkSoft are grey, typo is red.
inline int fixPixels(const QImage& image, QRect box = {})
{
    return countPixels(
        image, [](const QColor& c) { return c.green() - c.red() >= 25 && c.green() - c.blue() >= 12; }, box);
}

} // namespace mendra::viewtest
