// The shared controls drawn off screen: sizes, colours and states as a user sees them.
#include "ViewEngine.h"
#include "ViewPixels.h"
#include "shell/BrandTokens.h"
#include "shell/Motion.h"
#include "views/ViewSnapshot.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
// The view tests run under a QGuiApplication: QTest's mouse functions must not take it for a QApplication.
#undef QT_WIDGETS_LIB
#include <QTest>

using namespace mendra;
using namespace mendra::viewtest;

namespace {

class ControlsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ui = new ViewEngine; }
    static void TearDownTestSuite() { delete ui; }

    // Drawn on a clear background 10 points from the edges, so alpha shows what the control covers.
    static ViewSnapshot::Snapshot draw(const QString& qml)
    {
        auto snapshot = ViewSnapshot::renderQml(ui->engine, qml, {}, 10);
        EXPECT_EQ(snapshot.errors, QString()) << qml.toStdString();
        return snapshot;
    }
    static QImage image(const QString& qml) { return draw(qml).image; }
    static QRect covered(const QImage& image) { return boundsWithAlphaAtLeast(image, 250); }

    static inline ViewEngine* ui = nullptr;
};

int alphaAt(const QImage& image, QPoint p)
{
    return qAlpha(image.pixel(p));
}

// A point on a capsule's face, clear of its label: a quarter of its height in from the left end.
QPoint face(const QRect& capsule)
{
    return {capsule.left() + capsule.height() / 2, capsule.top() + capsule.height() / 4};
}

} // namespace

TEST_F(ControlsTest, PrimaryButtonIsAnAccentCapsuleDarkerWhilePressedAndHalfSeenWhenDisabled)
{
    const QImage normal = image("PrimaryButton { text: \"Fix it\" }");
    const QRect capsule = covered(normal);
    EXPECT_EQ(capsule.height(), 36);
    EXPECT_TRUE(near(colourAt(normal, face(capsule).x(), face(capsule).y()), BrandColor::accent));
    EXPECT_GT(pixelsOf(normal, BrandColor::onAccent, 40, capsule), 20) << "the label";
    // The ends are round: the corner of the bounding box is clear.
    EXPECT_EQ(alphaAt(normal, capsule.topLeft()), 0);

    const QImage pressed = image("PrimaryButton { text: \"Fix it\"; down: true }");
    EXPECT_EQ(covered(pressed), capsule);
    EXPECT_TRUE(near(colourAt(pressed, face(capsule).x(), face(capsule).y()), BrandColor::accentHover));

    // Disabled: the same colours at half opacity, and holding it down changes nothing.
    for (const char* qml : {"PrimaryButton { text: \"Fix it\"; enabled: false }",
                            "PrimaryButton { text: \"Fix it\"; enabled: false; down: true }"}) {
        SCOPED_TRACE(qml);
        const QImage disabled = image(qml);
        EXPECT_NEAR(alphaAt(disabled, face(capsule)), 128, 2);
        EXPECT_TRUE(near(colourAt(disabled, face(capsule).x(), face(capsule).y()), BrandColor::accent, 3));
    }
}

TEST_F(ControlsTest, QuietButtonHasARingThatStaysWhileItsFacePresses)
{
    for (bool down : {false, true}) {
        SCOPED_TRACE(down);
        const QImage img = image(QStringLiteral("QuietButton { text: \"Not now\"; down: %1 }").arg(down ? "true" : "false"));
        const QRect all = boundsWithAlphaAtLeast(img, 100);
        EXPECT_EQ(all.height(), 32);
        const int midX = all.center().x();
        // The 1-point ring: fieldLine at 60 %.
        EXPECT_NEAR(alphaAt(img, {midX, all.top()}), 153, 3);
        EXPECT_TRUE(near(colourAt(img, midX, all.top()), BrandColor::fieldLine));
        EXPECT_TRUE(near(colourAt(img, midX, all.bottom()), BrandColor::fieldLine));
        EXPECT_TRUE(near(colourAt(img, face(all).x(), face(all).y()),
                         down ? BrandColor::paperDeep : BrandColor::sheet));
        EXPECT_EQ(alphaAt(img, face(all)), 255);
    }
}

TEST_F(ControlsTest, TextButtonOnlyDimsWhilePressed)
{
    const auto normal = draw("TextButton { text: \"Skip\" }");
    const auto pressed = draw("TextButton { text: \"Skip\"; down: true }");
    EXPECT_EQ(normal.image.size(), pressed.image.size());
    EXPECT_EQ(normal.label, "Skip");
    const QRect text = boundsWithAlphaAtLeast(normal.image, 1);
    EXPECT_EQ(boundsWithAlphaAtLeast(pressed.image, 1), text);
    EXPECT_GT(pixelsOf(normal.image, BrandColor::inkSoft, 30), 10);
    // The darkest pixel of the label dims to 60 %.
    int strongest = 0, strongestPressed = 0;
    for (int y = text.top(); y <= text.bottom(); ++y)
        for (int x = text.left(); x <= text.right(); ++x) {
            strongest = std::max(strongest, qAlpha(normal.image.pixel(x, y)));
            strongestPressed = std::max(strongestPressed, qAlpha(pressed.image.pixel(x, y)));
        }
    EXPECT_EQ(strongest, 255);
    EXPECT_NEAR(strongestPressed, 153, 3);
}

TEST_F(ControlsTest, ASelectedChipIsOutlinedInInkAndAnotherInLine)
{
    struct Row {
        const char* qml;
        quint32 outline;
        quint32 text;
        int alpha;
    };
    const Row rows[] = {
        {"ChipButton { text: \"Grammar\"; selected: true }", BrandColor::ink, BrandColor::ink, 255},
        {"ChipButton { text: \"Grammar\" }", BrandColor::line, BrandColor::inkSoft, 255},
        {"ChipButton { text: \"Grammar\"; selected: true; down: true }", BrandColor::ink, BrandColor::ink, 178},
        {"ChipButton { text: \"Grammar\"; down: true }", BrandColor::line, BrandColor::inkSoft, 178},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.qml);
        const QImage img = image(r.qml);
        const QRect chip = boundsWithAlphaAtLeast(img, 100);
        const int midX = chip.center().x();
        EXPECT_NEAR(alphaAt(img, {midX, chip.top()}), r.alpha, 3);
        EXPECT_TRUE(near(colourAt(img, midX, chip.top()), r.outline));
        EXPECT_TRUE(near(colourAt(img, chip.left() + 4, chip.center().y()), BrandColor::sheet));
        // 11-point text with 3 points above and below.
        EXPECT_GE(chip.height(), 17);
        EXPECT_LE(chip.height(), 22);
    }
    const QImage selected = image(rows[0].qml);
    EXPECT_GT(pixelsOf(selected, BrandColor::ink, 40), 20);
    EXPECT_EQ(pixelsOf(image(rows[1].qml), BrandColor::ink, 8), 0) << "unselected text is inkSoft";
}

TEST_F(ControlsTest, CapsuleButtonsTakeClicksOnTheirCapsuleOnly)
{
    QQmlComponent component(&ui->engine);
    component.setData("import QtQuick\nimport Mendra.Ui\nPrimaryButton { text: \"Fix it\"; property int clicks: 0;"
                      " onClicked: clicks++ }",
                      QUrl("qrc:/click-test.qml"));
    std::unique_ptr<QQuickItem> button(qobject_cast<QQuickItem*>(component.create()));
    ASSERT_TRUE(button) << component.errorString().toStdString();
    QQuickWindow window;
    button->setParentItem(window.contentItem());
    window.resize(200, 60);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The bounding box's corner lies outside the round end.
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(1, 1));
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(int(button->width()) / 2, 18));
    EXPECT_TRUE(QTest::qWaitFor([&] { return button->property("clicks").toInt() == 1; }, 2000));
    QTest::qWait(50);
    EXPECT_EQ(button->property("clicks").toInt(), 1);
    button->setParentItem(nullptr);
}

TEST_F(ControlsTest, KeycapsSizesSpacingAndThePressedCap)
{
    struct Row {
        const char* size;
        int spacing;
        double faceHeight;
        double depth;
        int minFaceWidth;
    };
    const Row rows[] = {{"small", 4, 20.24, 1.5, 28}, {"medium", 8, 36.8, 3, 52}, {"large", 8, 51.52, 3, 68}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.size);
        const QString caps = QStringLiteral("Keycaps { size: \"%1\"; caps: [\"A\", \"B\"]; label: \"A B\" }").arg(r.size);
        const QImage img = image(caps);
        const QRect row = boundsWithAlphaAtLeast(img, 128);
        EXPECT_NEAR(row.height(), r.faceHeight + r.depth, 1.5);
        EXPECT_NEAR(row.width(), 2 * r.minFaceWidth + r.spacing, 1.0);
        // The gap between the two caps, half way down.
        const int y = row.top() + row.height() / 2;
        int gap = 0;
        for (int x = row.left(); x <= row.right(); ++x)
            gap += alphaAt(img, {x, y}) == 0;
        EXPECT_NEAR(gap, r.spacing, 1);
        // The key's side shows under the face: line colour on the bottom row.
        EXPECT_TRUE(near(colourAt(img, row.left() + r.minFaceWidth / 2, row.bottom()), BrandColor::line));
        EXPECT_TRUE(near(colourAt(img, row.left() + 6, row.top() + int(r.faceHeight / 2)), BrandColor::paperDeep));

        // The second cap pressed: drawn in line, moved down by the depth, no side below it.
        const QImage pressed = image(QStringLiteral("Keycaps { size: \"%1\"; caps: [\"A\", \"B\"]; pressed: 1 }")
                                         .arg(r.size));
        const QRect pressedRow = boundsWithAlphaAtLeast(pressed, 128);
        EXPECT_EQ(pressedRow, row);
        const int secondX = row.right() - r.minFaceWidth / 2;
        EXPECT_LT(alphaAt(pressed, {secondX, row.top()}), 128) << "the face moved down";
        EXPECT_TRUE(near(colourAt(pressed, row.right() - 6, row.top() + int(r.faceHeight / 2) + 1), BrandColor::line));
    }
    // A pressed position past the last cap presses nothing.
    EXPECT_EQ(image("Keycaps { caps: [\"A\", \"B\"]; pressed: 5 }"), image("Keycaps { caps: [\"A\", \"B\"] }"));
    EXPECT_EQ(draw("Keycaps { caps: [\"Ctrl\", \"G\"] }").label, "CtrlG");
}

TEST_F(ControlsTest, TriggerCapsReadTheStoredKeyAndTheShortcut)
{
    EXPECT_EQ(draw("TriggerCaps { tap: \"option\" }").label, "AltAlt");
    // No shortcut given: the stored one, here the default; null: none.
    EXPECT_EQ(draw("TriggerCaps { tap: \"off\" }").label, "CtrlAltG");
    EXPECT_EQ(draw("TriggerCaps { tap: \"off\"; shortcut: null }").label, "Not set");
    EXPECT_EQ(draw("TriggerCaps { tap: \"off\"; shortcut: ({key: 5, modifiers: 0x1800}) }").label, "CtrlAltG");
    EXPECT_EQ(draw("TriggerCaps { tap: \"key\" }").label, "right Alt") << "the default key trigger";
}

TEST_F(ControlsTest, MiniSwitchTrackAndKnob)
{
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        const QImage img = image(QStringLiteral("MiniSwitch { on: %1 }").arg(on ? "true" : "false"));
        const QRect track = boundsWithAlphaAtLeast(img, 128);
        EXPECT_EQ(track.size(), QSize(32, 18));
        const int y = track.center().y();
        const QPoint knob(on ? track.right() - 8 : track.left() + 9, y);
        const QPoint bare(on ? track.left() + 6 : track.right() - 6, y);
        EXPECT_TRUE(near(colourAt(img, knob.x(), knob.y()), BrandColor::paper));
        EXPECT_TRUE(near(colourAt(img, bare.x(), bare.y()), on ? BrandColor::accent : BrandColor::line));
    }
}

TEST_F(ControlsTest, SheetSurfaceKeepsItsSizeAndBorderAtAnyRadius)
{
    for (int radius : {0, 20}) {
        SCOPED_TRACE(radius);
        const auto snapshot = ViewSnapshot::renderQml(
            ui->engine, QStringLiteral("SheetSurface { width: 200; height: 100; radius: %1 }").arg(radius), {}, 40);
        const QImage& img = snapshot.image;
        const QRect card(40, 40, 200, 100);
        EXPECT_EQ(boundsWithAlphaAtLeast(img, 250), card);
        EXPECT_TRUE(near(colourAt(img, 140, 40), BrandColor::line));
        EXPECT_TRUE(near(colourAt(img, 140, 41), BrandColor::sheet));
        EXPECT_TRUE(near(colourAt(img, 140, 139), BrandColor::line));
        // Square corners take the border; round ones leave the corner to the shadow.
        if (radius == 0)
            EXPECT_TRUE(near(colourAt(img, 40, 40), BrandColor::line));
        else
            EXPECT_LT(alphaAt(img, {40, 40}), 64);
        // The shadow falls below, faint.
        const int below = alphaAt(img, {140, 145});
        EXPECT_GT(below, alphaAt(img, {140, 35}));
        EXPECT_LE(below, int(0.08 * 255) + 1);
    }
}

TEST_F(ControlsTest, FixResolveStartsAsTheUsersWordAndEndsWithoutAJump)
{
    const auto at = [](const char* p) {
        return image(QStringLiteral("FixResolve { font.family: \"Geist\"; font.pixelSize: 24; from: \"teh\"; "
                                    "to: \"the\"; progress: %1 }")
                         .arg(p));
    };
    const QImage start = at("0");
    EXPECT_GT(pixelsOf(start, BrandColor::ink, 6), 30);
    EXPECT_EQ(fixPixels(start), 0) << "no fix colour, no underline";

    // The last frame before the switch already looks like the fixed word: the same colour over the same place,
    // the letters set apart at most by the kerning a whole word gets.
    const QImage almost = at("0.999");
    const QImage settled = at("1");
    ASSERT_EQ(almost.size(), settled.size());
    const QRect word = boundsWithAlphaAtLeast(settled, 128);
    const QRect before = boundsWithAlphaAtLeast(almost, 128);
    EXPECT_LE(std::abs(before.left() - word.left()) + std::abs(before.right() - word.right()), 1);
    EXPECT_EQ(before.top(), word.top());
    EXPECT_EQ(before.bottom(), word.bottom()) << "the underline in place";
    EXPECT_NEAR(fixPixels(almost), fixPixels(settled), 0.1 * fixPixels(settled));
    EXPECT_EQ(pixelsOf(almost, BrandColor::ink, 6), 0);
    EXPECT_GT(fixPixels(settled), 30);
    EXPECT_EQ(pixelsOf(settled, BrandColor::ink, 6), 0);

    // Half way the removed letter is on its way out and the added one on its way in: both partly there.
    const QImage mid = at("0.5");
    EXPECT_NE(mid, start);
    EXPECT_NE(mid, settled);
    EXPECT_EQ(draw("FixResolve { from: \"teh\"; to: \"the\"; progress: 0.3 }").errors, QString());
}

TEST_F(ControlsTest, StruckWordDrawsItsLineFromTheLeadingEdge)
{
    const auto line = [](const char* p) {
        const QImage img = image(QStringLiteral("StruckWord { font.family: \"Geist\"; font.pixelSize: 20; "
                                                "text: \"recieve\"; progress: %1 }")
                                     .arg(p));
        return pixelsOf(img, BrandColor::typo, 30);
    };
    EXPECT_EQ(line("0"), 0);
    const int half = line("0.5");
    const int whole = line("1");
    EXPECT_GT(whole, 40);
    EXPECT_NEAR(double(half) / whole, Motion::curve(0.5), 0.08);
}
