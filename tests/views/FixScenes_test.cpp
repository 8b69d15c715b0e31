/*
 * Sets the fix scenes to chosen moments through their progress or seconds property, instead of
 * waiting for an animation, and checks how each word is shown there. Word states and sizes are
 * read from a live item; the readable label and the picture's width come from a separate snapshot
 * of the same QML. The tests share one engine and mostly the same key bindings.
 */
#include "ViewEngine.h"
#include "ViewItems.h"
#include "setup/FixDemo.h"
#include "support/QtPrinters.h"
#include "views/ViewSnapshot.h"

#include <gtest/gtest.h>

#include <QQuickItem>

using namespace mendra;

namespace {

class FixScenesTest : public ::testing::Test {
protected:
    // One engine serves the whole suite. Items made in a test are locals of that test, so they are
    // gone before the engine is deleted.
    static void SetUpTestSuite() { ui = new viewtest::ViewEngine; }
    static void TearDownTestSuite() { delete ui; }

    // The forms of the mock box's shown words, in order.
    static QStringList forms(QQuickItem* scene)
    {
        QStringList all;
        // A missing box must fail the test by itself, because an empty list is also the valid
        // answer for a box with nothing typed yet.
        QQuickItem* words = viewtest::findItem(scene, QStringLiteral("words"));
        EXPECT_TRUE(words);
        if (!words)
            return all;
        // A Repeater is itself a child item beside the words it creates, but holds no word, so it
        // is left out. Its class is private to Qt Quick, hence the test by class name.
        for (QQuickItem* child : words->childItems())
            if (child->isVisible() && !child->inherits("QQuickRepeater"))
                all.append(child->property("word").toMap().value(QStringLiteral("form")).toString());
        return all;
    }

    // A snapshot's label joins the words without spaces, so an expected sentence is squeezed the
    // same way: "i dont no" becomes "idontno".
    static QString withoutSpaces(QString text) { return text.remove(u' '); }

    static inline viewtest::ViewEngine* ui = nullptr;
};

// Ends with a semicolon so that further bindings can follow it inside the same braces.
const QByteArray key = "caps: [\"right Alt\"]; keyLine: \"Tap right Alt\"; ";

} // namespace

TEST_F(FixScenesTest, TheDoneHealMarksThenHealsEveryTypoByTheEnd)
{
    // The middle frame shows the healing run from left to right: three typos are resolving while
    // the last two still wait. A null sentence means the text is not compared in that frame.
    const struct {
        const char* p;
        QStringList typoForms; // the five typos, in order
        const char* sentence;
        bool badge;
    } frames[] = {
        {"0", {"marked", "marked", "marked", "marked", "marked"}, "i dont no if i can make it tomorow,", false},
        {"0.5", {"resolving", "resolving", "resolving", "marked", "marked"}, nullptr, false},
        {"1", {"fixed", "fixed", "fixed", "fixed", "fixed"}, "I don't know if I can make it tomorrow,", true},
    };
    for (const auto& frame : frames) {
        SCOPED_TRACE(frame.p);
        auto heal = viewtest::make(ui->engine, "DoneHeal { " + key + "progress: " + frame.p + " }");
        ASSERT_TRUE(heal);
        const QStringList shown = forms(heal.get());
        // Fatal, because the next line indexes the list up to 8.
        ASSERT_EQ(shown.size(), 16) << "every word shows, whole";
        // In "i dont no if i can make it tomorow," the typos are words 0, 1, 2, 4 and 8, which
        // leaves 16 - 5 = 11 plain ones.
        EXPECT_EQ((QStringList{shown[0], shown[1], shown[2], shown[4], shown[8]}), frame.typoForms);
        EXPECT_EQ(shown.count(QStringLiteral("plain")), 11);

        const auto snapshot =
            ViewSnapshot::renderQml(ui->engine, "DoneHeal { " + key + "progress: " + frame.p + " }");
        EXPECT_EQ(snapshot.errors, QString());
        if (frame.sentence)
            EXPECT_TRUE(snapshot.label.startsWith(withoutSpaces(QString::fromUtf8(frame.sentence))))
                << snapshot.label.toStdString();
        // Compared in both directions, so a badge that appears too early fails as well.
        EXPECT_EQ(snapshot.label.endsWith(QStringLiteral("Fixed")), frame.badge) << snapshot.label.toStdString();
        // The scene's width of 360 plus a margin of 16 on each side, 392 in all.
        EXPECT_EQ(snapshot.image.width(), 360 + 2 * 16);
    }
}

TEST_F(FixScenesTest, TheDemoSceneShowsWhatIsTypedAndKeepsItsSize)
{
    const auto render = [](const QByteArray& bindings) {
        return ViewSnapshot::renderQml(ui->engine, "FixDemoScene { " + key + bindings + " }");
    };

    // At the start of a round the box is empty, yet as high as ever.
    auto empty = viewtest::make(ui->engine, "FixDemoScene { " + key + "seconds: 0 }");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(forms(empty.get()).isEmpty());
    EXPECT_EQ(empty->width(), 360);
    EXPECT_GE(viewtest::findItem(empty.get(), QStringLiteral("textBox"))->height(), 112);

    // Typing: whole typos marked, the word being typed plain.
    auto typing = viewtest::make(ui->engine, "FixDemoScene { " + key + "seconds: 1.3 }");
    ASSERT_TRUE(typing);
    // Nine words are typed by now. The last, "tomorow", is a typo too, but stays plain while it is
    // still being typed.
    EXPECT_EQ(forms(typing.get()),
              (QStringList{"marked", "marked", "marked", "plain", "marked", "plain", "plain", "plain", "plain"}));
    EXPECT_EQ(render("seconds: 1.3").label, "THIS IS ALL IT DOESidontnoificanmakeittomorowTapright Alt");

    // Fixed and badged after the flip; long caps do not widen the scene.
    auto fixed = viewtest::make(ui->engine, "FixDemoScene { " + key + "seconds: 4.5 }");
    ASSERT_TRUE(fixed);
    EXPECT_EQ(forms(fixed.get()).count(QStringLiteral("fixed")), 5);
    EXPECT_TRUE(render("seconds: 4.5").label.endsWith(QStringLiteral("Fixed")));
    // The shared bindings are left out here, since QML refuses an object that sets the same
    // property twice.
    const auto wide = ViewSnapshot::renderQml(
        ui->engine, "FixDemoScene { caps: [\"Ctrl\", \"Alt\", \"Shift\", \"G\"]; keyLine: \"Press your shortcut\" }");
    EXPECT_EQ(wide.image.width(), 360 + 2 * 16);
}

TEST_F(FixScenesTest, TheStillStrikesEachTypoBeforeItsFixAndNeverPlays)
{
    // Either binding alone is enough to get the still.
    for (const char* still : {"animate: false", "reduceMotion: true"}) {
        SCOPED_TRACE(still);
        auto scene = viewtest::make(ui->engine, "FixDemoScene { " + key + still + " }");
        ASSERT_TRUE(scene);
        const QStringList shown = forms(scene.get());
        // The sentence's 16 words plus the 5 struck typos, each kept in front of its fix: 16 + 5 =
        // 21.
        EXPECT_EQ(shown.size(), 21);
        EXPECT_EQ(shown.count(QStringLiteral("struck")), 5);
        EXPECT_EQ(shown.mid(0, 2), (QStringList{"struck", "fixed"}));
        EXPECT_FALSE(scene->property("scene").toMap().value(QStringLiteral("plays")).toBool());
    }
}
