/*
 * Checks how the card looks and responds, in two ways. Some tests render a named sample to an
 * image plus a label of its texts, then measure pixels and search the label; pins fix the run's
 * progress, the motion setting or compositing so that pictures can be compared. Others open a real
 * KeepHUDPanel on a model, walk its item tree and, where needed, send mouse events and wait for
 * the model's callbacks. Both share one engine, which lives as long as the suite.
 */
#include "ViewEngine.h"
#include "ViewPixels.h"
#include "keepmine/KeepHUDModel.h"
#include "keepmine/KeepHUDPanel.h"
#include "keepmine/KeepHUDSnapshot.h"
#include "shell/BrandTokens.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QQuickItem>
// The view tests run under a QGuiApplication: QTest's mouse functions must not take it for a QApplication.
#undef QT_WIDGETS_LIB
#include <QTest>

using namespace mendra;
using namespace mendra::viewtest;

namespace {

// The engine is made once, before the first test, and deleted after the last. It is static because
// the suite's setup runs without a fixture object.
class KeepHUDViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ui = new ViewEngine; }
    static void TearDownTestSuite() { delete ui; }

    static KeepHUDSnapshot::Sample sample(const QString& name)
    {
        for (const auto& s : KeepHUDSnapshot::samples())
            if (s.name == name)
                return s;
        // A non-fatal failure, since ASSERT cannot be used in a function that returns a value. The
        // test goes on with an empty sample, so this message is the one to read first when a
        // sample is renamed.
        ADD_FAILURE() << "no sample " << name.toStdString();
        return {};
    }

    static ViewSnapshot::Snapshot render(const QString& name, KeepHUDSnapshot::Pins pins = {})
    {
        auto snapshot = KeepHUDSnapshot::render(ui->engine, sample(name), pins);
        // Checked in the helper, so a rendering that reports errors fails its test even when the
        // pixels happen to fit.
        EXPECT_EQ(snapshot.errors, QString());
        return snapshot;
    }

    static inline ViewEngine* ui = nullptr;
};

// Searches depth first and returns the first visible text that matches exactly, or null when there
// is none. The root itself is not compared, only what lies below it.
QQuickItem* textItem(QQuickItem* root, const QString& text)
{
    for (QQuickItem* child : root->childItems()) {
        // The class is matched by name because QQuickText is not part of Qt's public API.
        // isVisible() is also false when a parent is hidden, so a text in a hidden row does not
        // count.
        if (child->inherits("QQuickText") && child->property("text").toString() == text && child->isVisible())
            return child;
        if (QQuickItem* found = textItem(child, text))
            return found;
    }
    return nullptr;
}

WordEdit edit(const char* original, const char* fixed, qint64 at)
{
    return {{original, fixed}, {at, qint64(qstrlen(fixed))}};
}

} // namespace

TEST_F(KeepHUDViewTest, TheCardIs300WideInsideA324PanelWithRowsAndButtons)
{
    const auto snapshot = render("three-rows");
    ASSERT_EQ(snapshot.image.width(), 324);
    // 250 takes in the nearly opaque card and leaves out its fainter shadow, so the bounds are
    // those of the card alone: 12 + 300 + 12 = 324.
    const QRect card = boundsWithAlphaAtLeast(snapshot.image, 250);
    EXPECT_EQ(card.left(), 12);
    EXPECT_EQ(card.width(), 300);
    EXPECT_EQ(card.top(), 12);
    // bottom() is the last row inside the card, hence the extra 1: a card ending at row height -
    // 13 leaves 12 rows below it.
    EXPECT_EQ(snapshot.image.height() - 1 - card.bottom(), 12);
    EXPECT_TRUE(snapshot.label.startsWith("CHANGED")) << snapshot.label.toStdString();
    EXPECT_EQ(snapshot.label.count("Keep mine"), 3);
    for (const char* word : {"teh", "the", "colour", "color", "recieve", "receive"})
        EXPECT_TRUE(snapshot.label.contains(word)) << word;

    // The sheet inside a 1-point line, the scrim's shadow below, clear corners.
    const QImage& image = snapshot.image;
    // Column 162 is the middle of the 324, well away from the rounded corners.
    EXPECT_TRUE(near(colourAt(image, 162, card.top()), BrandColor::line));
    EXPECT_TRUE(near(colourAt(image, 162, card.top() + 3), BrandColor::sheet));
    // Three pixels outside the card on either side: the shadow has to be stronger below than
    // above.
    EXPECT_GT(qAlpha(image.pixel(162, card.bottom() + 3)), qAlpha(image.pixel(162, card.top() - 3)));
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    // Each row's button on its paperDeep capsule, and a strike line through each of the user's words.
    EXPECT_GT(pixelsOf(image, BrandColor::paperDeep, 2), 3 * 40);
    EXPECT_GE(pixelsOf(image, BrandColor::typo, 40), 3 * 10);
}

TEST_F(KeepHUDViewTest, FiveChangesShowThreeRowsAndHowManyMore)
{
    const auto snapshot = render("five-changes");
    EXPECT_EQ(snapshot.label.count("Keep mine"), 3);
    EXPECT_TRUE(snapshot.label.endsWith("and 2 more")) << snapshot.label.toStdString();
    // The fourth change, the first one without a row.
    EXPECT_FALSE(snapshot.label.contains("untill"));
    EXPECT_GT(snapshot.image.height(), render("three-rows").image.height());
}

TEST_F(KeepHUDViewTest, KeptRowsShowTheShellsAnswerInPlaceOfTheirButtons)
{
    const auto snapshot = render("kept-rows");
    EXPECT_EQ(snapshot.label.count("Keep mine"), 1);
    EXPECT_TRUE(snapshot.label.contains("Kept"));
    EXPECT_TRUE(snapshot.label.contains("Put back. Check the text"));

    // A long answer squeezes the words, never the answer.
    const auto full = render("kept-dictionary-full");
    EXPECT_TRUE(full.label.contains("Added. Put it back yourself; dictionary full")) << full.label.toStdString();
    // However long the answer, the panel may not grow wider to hold it.
    EXPECT_EQ(full.image.width(), 324);
}

TEST_F(KeepHUDViewTest, ANoteAloneIsTitledDictionaryAndWraps)
{
    const auto alone = render("note-alone");
    EXPECT_TRUE(alone.label.startsWith("DICTIONARY")) << alone.label.toStdString();
    EXPECT_TRUE(alone.label.contains("remove it in Settings."));
    EXPECT_FALSE(alone.label.contains("Keep mine"));
    // Wrapped: taller than one line of 13-point text under the title.
    EXPECT_GT(alone.image.height(), 24 + 24 + 2 * 18);

    const auto withRows = render("note-and-rows");
    // The label joins the texts with nothing between them, so this shows that the note comes
    // straight after the title.
    EXPECT_TRUE(withRows.label.startsWith("CHANGEDLearned")) << withRows.label.toStdString();
    EXPECT_EQ(withRows.label.count("Keep mine"), 2);
}

TEST_F(KeepHUDViewTest, TheRunStrikesTheWordsThenResolvesThem)
{
    // Counts the pixels in the strike colour, the measure for both ends of the run.
    const auto strike = [](const ViewSnapshot::Snapshot& s) { return pixelsOf(s.image, BrandColor::typo, 30); };
    KeepHUDSnapshot::Pins first;
    first.progress = 0;
    const auto start = render("one-row", first);
    EXPECT_EQ(strike(start), 0) << "no strike line yet";
    EXPECT_EQ(fixPixels(start.image), 0) << "nothing in the fix colour yet";

    const auto end = render("one-row");
    EXPECT_GT(strike(end), 8);
    EXPECT_GT(fixPixels(end.image), 20);

    // Reduced motion and a static rendering both show the end at once.
    KeepHUDSnapshot::Pins reduced;
    // Takes the pinned progress away, so it is the motion setting alone that has to bring the
    // finished picture.
    reduced.progress.reset();
    reduced.reduceMotion = true;
    EXPECT_EQ(render("one-row", reduced).image, end.image);
    KeepHUDSnapshot::Pins still;
    // Here animation is switched off instead, with motion left as it was.
    still.progress.reset();
    still.animate = false;
    EXPECT_EQ(render("one-row", still).image, end.image);
}

TEST_F(KeepHUDViewTest, WithoutACompositorNothingIsDrawnOutsideTheCard)
{
    KeepHUDSnapshot::Pins bare;
    bare.composited = false;
    const auto snapshot = render("three-rows", bare);
    const QRect card = boundsWithAlphaAtLeast(snapshot.image, 250);
    EXPECT_EQ(card, QRect(12, 12, 300, snapshot.image.height() - 24));
    // Pixels with any alpha at all span the same rectangle as the nearly opaque ones, so nothing
    // faint lies around the card.
    EXPECT_EQ(boundsWithAlphaAtLeast(snapshot.image, 1), card) << "no shadow, no half-clear edges";
}

TEST_F(KeepHUDViewTest, LongWordsAreShortenedToFitTheRow)
{
    const auto snapshot = render("long-words");
    EXPECT_EQ(snapshot.image.width(), 324);
    EXPECT_EQ(snapshot.label.count("Keep mine"), 2);

    // The card's real window: the user's words and the fixed ones are elided, the buttons whole.
    KeepHUDModel model;
    sample("long-words").fill(model);
    // Built on the same sample, because elision has to be read from the live text items and an
    // image cannot tell it.
    KeepHUDPanel panel(ui->engine, model, {1.0, true, [] { return true; }});
    ASSERT_EQ(panel.loadErrors(), QString());
    int truncated = 0;
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
        for (QQuickItem* child : item->childItems()) {
            // Text reports truncated once it has been elided. Button labels are counted too, so
            // one cut short fails both the check inside and the total.
            if (child->inherits("QQuickText") && child->isVisible() && child->property("truncated").toBool()) {
                ++truncated;
                EXPECT_NE(child->property("text").toString(), "Keep mine");
            }
            walk(child);
        }
    };
    walk(panel.rootObject());
    // Two rows with two words each, the original and the fixed one.
    EXPECT_EQ(truncated, 4);
}

// A run played on screen ends on the picture of its last frame, with nothing left behind by the frames before.
TEST_F(KeepHUDViewTest, APlayedRunEndsOnItsLastFrame)
{
    KeepHUDModel model;
    sample("three-rows").fill(model);
    KeepHUDPanel panel(ui->engine, model, {std::nullopt, true, [] { return true; }});
    ASSERT_EQ(panel.loadErrors(), QString());
    // The panel does not size itself here: it takes its fitting size before it is shown, so the
    // grab has the same dimensions as the snapshot.
    panel.resize(panel.fittingSize());
    panel.orderFront();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    QQuickItem* run = nullptr;
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
        for (QQuickItem* child : item->childItems()) {
            // The run is recognised by having both properties, since property() gives an invalid
            // value for a name the item lacks. Renaming either one in the view makes the ASSERT
            // below fail.
            if (child->property("played").isValid() && child->property("duration").isValid())
                run = child;
            walk(child);
        }
    };
    walk(panel.rootObject());
    ASSERT_TRUE(run);
    // The grab must wait for the very last frame, so the value is compared exactly; ten seconds is
    // only the limit for a slow machine.
    ASSERT_TRUE(QTest::qWaitFor([&] { return run->property("shown").toDouble() == 1.0; }, 10000));
    // The same picture, but for the odd step of rounding in an antialiased edge.
    EXPECT_LE(largestDifference(ViewSnapshot::grab(panel), render("three-rows").image), 2);
}

// The real window, clicked and hovered as a user would.
TEST_F(KeepHUDViewTest, AClickOnKeepMineKeepsThatRowAndThePointerIsReported)
{
    KeepHUDModel model;
    // No controller here: the model is filled and its callbacks set by hand, so the test sees
    // exactly what the window reports.
    model.setOffer(std::nullopt, {edit("teh", "the", 0), edit("colour", "color", 4)});
    QList<WordEdit> kept;
    model.onKeep = [&](const WordEdit& e) {
        kept.append(e);
        return QStringLiteral("Kept");
    };
    QList<bool> hovers;
    model.onHover = [&](bool inside) { hovers.append(inside); };
    int closes = 0;
    model.onClose = [&] { ++closes; };

    KeepHUDPanel panel(ui->engine, model, {std::nullopt, false, [] { return true; }});
    ASSERT_EQ(panel.loadErrors(), QString());
    panel.resize(panel.fittingSize());
    panel.orderFront();
    // Mouse events need a window that is really on screen, so nothing is sent before this.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));

    // A point inside the card, which spans 12 to 312 across.
    QTest::mouseMove(&panel, QPoint(160, 40));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !hovers.isEmpty(); }, 2000));
    EXPECT_TRUE(hovers.back());

    // The second row's button: its label's centre.
    QQuickItem* buttons[2] = {};
    int found = 0;
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
        for (QQuickItem* child : item->childItems()) {
            // The limit of two keeps the writes inside the array. Items come in tree order, which
            // the test relies on for buttons[1] to be the second row.
            if (child->inherits("QQuickText") && child->property("text").toString() == "Keep mine" && found < 2)
                buttons[found++] = child;
            walk(child);
        }
    };
    walk(panel.rootObject());
    ASSERT_EQ(found, 2);
    // The position is worked out from the laid-out item, so the click follows the button when
    // fonts or spacing change.
    const QPoint second = buttons[1]->mapToScene(QPointF(buttons[1]->width() / 2, buttons[1]->height() / 2)).toPoint();
    QTest::mouseClick(&panel, Qt::LeftButton, {}, second);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !kept.isEmpty(); }, 2000));
    EXPECT_EQ(kept, QList<WordEdit>{edit("colour", "color", 4)});
    // The callback's answer has to come back into the window as a visible text, not just into the
    // model.
    ASSERT_TRUE(QTest::qWaitFor([&] { return textItem(panel.rootObject(), "Kept") != nullptr; }, 2000));

    // The close button, at the top right of the card.
    QTest::mouseClick(&panel, Qt::LeftButton, {}, QPoint(324 - 24 - 5, 24 + 6));
    EXPECT_TRUE(QTest::qWaitFor([&] { return closes == 1; }, 2000));

    // First into the clear margin, outside the card but still in the panel, then out of the window
    // altogether. Only the last report counts, so either move may be the one that ends the hover.
    QTest::mouseMove(&panel, QPoint(2, 2));
    QTest::mouseMove(&panel, QPoint(-50, -50));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !hovers.back(); }, 2000));
    panel.orderOut();
}
