// The windows' placement and size on the screen's work area: a window is centred with its frame, its title bar
// never above the area; a window whose view scrolls is no higher than the area allows.
#include "ViewEngine.h"
#include "windows/CorvaneWindow.h"

#include <QFile>
#include <QQuickItem>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mendra;

TEST(CorvaneWindow, CentresTheFrameOnTheWorkAreaAndKeepsItsTitleBarOnIt)
{
    const QRect panelled(0, 40, 1280, 680); // 1280x720 with a panel along the top
    const QRect second(1280, 0, 1920, 1080);
    const QMargins frame(1, 24, 1, 4);
    const struct {
        const char* name;
        QRect area;
        QSize size;
        QPoint expected;
    } cases[] = {
        {"fits", panelled, {720, 500}, {279, 40 + (680 - 528) / 2}},
        {"taller than the area: the title bar at its top", panelled, {720, 900}, {279, 40}},
        {"wider and taller", panelled, {1400, 900}, {0, 40}},
        {"on a second screen", second, {720, 818}, {1280 + (1920 - 722) / 2, (1080 - 846) / 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CorvaneWindow::placement(c.area, c.size, frame), c.expected);
    }
}

TEST(CorvaneWindow, AScrollingViewIsNoHigherThanTheWorkAreaAllows)
{
    viewtest::ViewEngine ui;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile view(folder.filePath(QStringLiteral("Tall.qml")));
    ASSERT_TRUE(view.open(QIODevice::WriteOnly));
    view.write("import QtQuick\n"
               "Rectangle { property real maximumHeight: Infinity\n"
               "  implicitWidth: 300; implicitHeight: Math.min(5000, maximumHeight) }\n");
    view.close();

    for (const bool toScreen : {true, false}) {
        SCOPED_TRACE(toScreen);
        CorvaneWindow window(ui.engine, AppWindowKind::home, nullptr);
        window.setSource(QUrl::fromLocalFile(view.fileName()));
        ASSERT_TRUE(window.rootObject());
        window.fitScrollingView(toScreen);
        const int area = window.screen()->availableGeometry().height();
        ASSERT_LT(area, 5000);
        if (toScreen) {
            // Room for a frame not drawn yet, and a margin above and below it.
            EXPECT_LE(window.height(), area - 2 * CorvaneWindow::screenMargin - 24);
            EXPECT_GT(window.height(), area / 2);
        } else {
            EXPECT_EQ(window.height(), 5000) << "the whole view, for a picture of it";
        }
        EXPECT_EQ(window.width(), 300);
        EXPECT_EQ(window.minimumSize(), window.maximumSize());
        EXPECT_EQ(window.rootObject()->height(), window.height()) << "the view follows the window";
    }
}
