/*
 * Renders the week's card to an image and checks its size, its colours at chosen pixels, its
 * independence from the application palette, and its way through PNG onto a clipboard. The suite
 * keeps one ViewEngine alive for the fonts it registers; the pictures themselves come from
 * WeekImage's static functions. Positions are in pixels, two to a point, counted from the outer
 * edge of the transparent margin.
 */
#include "ViewEngine.h"
#include "home/WeekImage.h"

#include "capture/SystemClipboard.h"
#include "fakes/FakePasteboardWriter.h"
#include "home/ShareCard.h"

#include <QGuiApplication>
#include <QPalette>

#include <gtest/gtest.h>

using namespace mendra;
using fakes::FakePasteboardWriter;

namespace {

class WeekImageTest : public ::testing::Test {
protected:
    // The program's fonts, as it registers them.
    static void SetUpTestSuite() { ui = new viewtest::ViewEngine; }
    static void TearDownTestSuite() { delete ui; }
    static inline viewtest::ViewEngine* ui = nullptr;
};

// Counts pixels that are both nearly opaque (alpha above 200) and darker than `maxGray`, so the
// clear margin never counts as ink. The box has to lie inside the image.
int opaquePixels(const QImage& image, const QRect& box, int maxGray)
{
    int count = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (qAlpha(image.pixel(x, y)) > 200 && qGray(image.pixel(x, y)) < maxGray)
                ++count;
    return count;
}

} // namespace

TEST_F(WeekImageTest, TheCardIsDrawnAtTwicePointsInsideATransparentMargin)
{
    ASSERT_FALSE(ui->fonts.registered().isEmpty());
    const QImage image = WeekImage::render({12, 345, 6});
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), 792);
    // Two pixels to a point plus a margin of 16 on each side, rounded up: a card 150.2 points high
    // would give 332.4, so 333 rows.
    EXPECT_EQ(image.height(), int(std::ceil(2 * WeekImage::cardHeight() + 32)));
    EXPECT_GT(WeekImage::cardHeight(), 100);
    EXPECT_LT(WeekImage::cardHeight(), 200);

    // With a width of 792 the card spans x from 16 to 775. The points at 17 and w - 18 are thus
    // one pixel inside its bounding box, and only the rounded corners keep them clear.
    const int w = image.width();
    const int h = image.height();
    // The margin and the corners outside the card's rounded edge stay clear.
    for (const QPoint p : {QPoint(0, 0), QPoint(w - 1, h - 1), QPoint(w / 2, 8), QPoint(8, h / 2),
                           QPoint(17, 17), QPoint(w - 18, 17), QPoint(17, h - 18), QPoint(w - 18, h - 18)})
        EXPECT_EQ(qAlpha(image.pixel(p)), 0) << p.x() << "," << p.y();
    // Inside: the paper colour, opaque, with the border in the line colour along the edge.
    const QColor paper = QColor::fromRgba(image.pixel(w / 2, 60));
    EXPECT_EQ(paper.alpha(), 255);
    EXPECT_EQ(paper.rgb(), QColor(0xFBFAF7).rgb());
    // Row 16 is the first below the margin, and the middle of the width is far from the rounded
    // corners.
    const QColor border = QColor::fromRgba(image.pixel(w / 2, 16));
    EXPECT_EQ(border.rgb(), QColor(0xE3DFD6).rgb());

    // Ink where the tile, the name and the figures stand; the figures' row is below the header.
    const int header = 16 + 48 + 40; // margin, padding, header height, all in pixels
    // The box ends 64 pixels above the image's bottom, leaving out margin and padding. The paper
    // is far lighter than 100, so it adds nothing to the count.
    EXPECT_GT(opaquePixels(image, QRect(64, header, 200, h - header - 64), 100), 500);
    EXPECT_GT(opaquePixels(image, QRect(64, 64, 40, 40), 100), 400); // the accent tile
}

TEST_F(WeekImageTest, TheFiguresChangeThePictureAndTheDesktopSchemeDoesNot)
{
    const QImage week = WeekImage::render({1, 0, 1});
    EXPECT_NE(week, WeekImage::render({1234, 12345, 2}));

    // The palette belongs to the whole application, so it is put back before anything is compared.
    const QPalette saved = QGuiApplication::palette();
    QPalette dark;
    dark.setColor(QPalette::Window, Qt::black);
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, Qt::black);
    dark.setColor(QPalette::Text, Qt::white);
    QGuiApplication::setPalette(dark);
    const QImage underDark = WeekImage::render({1, 0, 1});
    QGuiApplication::setPalette(saved);
    EXPECT_EQ(week, underDark);

    const QByteArray png = WeekImage::png(week);
    // The hex escape ends before the P, which is no hex digit, so this is the byte 0x89 followed
    // by "PNG".
    ASSERT_TRUE(png.startsWith("\x89PNG"));
    const QImage decoded = QImage::fromData(png, "PNG");
    EXPECT_EQ(decoded.width(), 792);
    EXPECT_TRUE(decoded.hasAlphaChannel());
}

TEST_F(WeekImageTest, CopyPutsThePngOnTheClipboardOrLeavesItAsItWas)
{
    FakePasteboardWriter writer;
    // The item carries two types, so a restore that brought back only the plain text would fail
    // the last check.
    const FakePasteboardWriter::Item earlier{{FakePasteboardWriter::plainType, QByteArray("earlier")},
                                             {QStringLiteral("public.html"), QByteArray("<i>earlier</i>")}};
    writer.items = {earlier};
    SystemClipboard clipboard(writer);
    ASSERT_TRUE(WeekImage::copy({3, 40, 5}, clipboard));
    ASSERT_EQ(writer.items.size(), 1);
    const QByteArray png = writer.items[0].value(FakePasteboardWriter::pngType);
    EXPECT_EQ(QImage::fromData(png, "PNG").width(), ShareCard::pixelWidth());

    // The successful copy replaced the contents, so the earlier item is put in again before the
    // failing one.
    writer.items = {earlier};
    writer.writeSucceeds = false;
    EXPECT_FALSE(WeekImage::copy({3, 40, 5}, clipboard));
    EXPECT_EQ(writer.items, QList<FakePasteboardWriter::Item>{earlier});
}
