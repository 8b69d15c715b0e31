/*
 * Creates the QML item PlayOnce from inline source and watches its progress in "shown" and its
 * "played" flag. make() puts the item into a window that is still hidden; a test then shows the
 * window and lets the event loop run, since the animation starts from the window being on screen.
 * Each test gets its own engine, window and items.
 */
#include "ViewEngine.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>
#include <vector>

using namespace mendra;

namespace {

class PlayOnceTest : public ::testing::Test {
protected:
    // A PlayOnce of 0.2 s, with the given extra bindings, in a window not yet shown.
    QQuickItem* make(const QByteArray& bindings)
    {
        QQmlComponent component(&ui.engine);
        component.setData("import QtQuick\nimport Mendra.Ui\nPlayOnce { duration: 0.2; " + bindings + " }",
                          QUrl("qrc:/play-once-test.qml"));
        // create() gives null when the source does not compile. make() then returns null as well,
        // so callers assert on the result before reading properties.
        auto* item = qobject_cast<QQuickItem*>(component.create());
        EXPECT_TRUE(item) << component.errorString().toStdString();
        if (item) {
            item->setParentItem(window.contentItem());
            items.emplace_back(item);
        }
        return item;
    }

    static double shown(QQuickItem* item) { return item->property("shown").toDouble(); }
    static bool played(QQuickItem* item) { return item->property("played").toBool(); }

    // Members are destroyed in reverse order: the items first, then the window they are drawn in,
    // and the engine last.
    viewtest::ViewEngine ui;
    QQuickWindow window;
    // Drawn in the window, owned here (a visual parent does not delete its children).
    std::vector<std::unique_ptr<QQuickItem>> items;
};

} // namespace

TEST_F(PlayOnceTest, PlaysOnceWhenItsWindowIsOnScreen)
{
    QQuickItem* play = make("");
    ASSERT_TRUE(play);
    QTest::qWait(100);
    EXPECT_FALSE(played(play)) << "a window not shown yet is not on screen";
    EXPECT_EQ(shown(play), 0.0);

    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return played(play); }, 2000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(play) == 1.0; }, 2000));

    // Hidden and shown again, it stays at its end: once per identity.
    window.hide();
    window.show();
    // Shorter than the 0.2 s run on purpose: a replay would still be under way after 100 ms and
    // "shown" would be below 1.
    QTest::qWait(100);
    EXPECT_EQ(shown(play), 1.0);
}

TEST_F(PlayOnceTest, APinnedProgressNeverPlays)
{
    QQuickItem* play = make("fixed: 0.5");
    ASSERT_TRUE(play);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Longer than the 0.2 s run, so an animation that ignored the pinned value would have moved
    // "shown" by now.
    QTest::qWait(300);
    EXPECT_EQ(shown(play), 0.5);
    EXPECT_FALSE(played(play));
}

TEST_F(PlayOnceTest, ReducedMotionShowsTheEndAtOnceUnlessOverridden)
{
    struct Row {
        const char* bindings;
        bool plays;
    };
    // The last row shows the precedence: an override of false beats the system's setting of true,
    // so the item plays.
    const Row rows[] = {
        {"systemReduceMotion: true", false},
        {"reduceOverride: true", false},
        {"systemReduceMotion: true; reduceOverride: false", true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.bindings);
        QQuickItem* play = make(r.bindings);
        ASSERT_TRUE(play);
        if (!r.plays) {
            // Read before the window is shown: with reduced motion the end value does not wait for
            // the window to be on screen.
            EXPECT_EQ(shown(play), 1.0);
        }
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        if (r.plays)
            EXPECT_TRUE(QTest::qWaitFor([&] { return played(play); }, 2000));
        else
            EXPECT_FALSE(QTest::qWaitFor([&] { return played(play); }, 200));
        // The window is shared by the rows, so the next item must again start in a hidden window,
        // without the previous one beside it.
        items.clear();
        window.hide();
    }
}
