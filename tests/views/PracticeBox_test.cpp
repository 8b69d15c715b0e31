// The practice box: its target and environment over a real QML text view, a practice fix through the real
// pipeline written into it and undone, and the wavy underlines of its squiggle layer.
#include "ViewEngine.h"
#include "ViewKeys.h"
#include "practice/PracticeAdapters.h"
#include "practice/PracticeEnvironment.h"
#include "practice/PracticeTarget.h"
#include "practice/SquiggleLayoutManager.h"

#include "fakes/AwaitResult.h"
#include "fakes/FakeFixClient.h"
#include "fakes/FakeInputEnvironment.h"
#include "fakes/RecordingClipboard.h"
#include "fakes/RecordingPillPresenter.h"
#include "fakes/TestSleepers.h"
#include "fix/FixPipeline.h"
#include "setup/TrySample.h"
#include "words/TypoMarks.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace mendra;
using viewtest::pressKey;

namespace {

const QString sentence = TrySample(TrySample::en).text();


// A practice box with a plain text field below it, in a window of their own.
class PracticeBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QQmlComponent component(&ui.engine);
        component.setData(R"(
import QtQuick
import Mendra.Ui
Item {
    width: 380; height: 130
    property alias box: box
    property alias other: other
    PracticeScrollView { id: box; x: 10; y: 10; width: 360; height: 76 }
    TextInput { id: other; x: 10; y: 100; width: 200; height: 20; text: "another control" }
})",
                          QUrl("qrc:/practice-box-test.qml"));
        root.reset(qobject_cast<QQuickItem*>(component.create()));
        ASSERT_TRUE(root) << component.errorString().toStdString();
        root->setParentItem(window.contentItem());
        window.resize(380, 130);
        box = root->property("box").value<QQuickItem*>();
        textView = box->property("textView").value<QQuickItem*>();
        squiggles = qobject_cast<SquiggleLayoutManager*>(box->property("squiggles").value<QObject*>());
        other = root->property("other").value<QQuickItem*>();
        ASSERT_TRUE(textView && squiggles && other);
        textView->setProperty("text", sentence);
    }

    // The window shown and active, the text view holding the focus.
    void showFocused()
    {
        window.show();
        window.requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        textView->forceActiveFocus();
        ASSERT_EQ(window.activeFocusItem(), textView);
    }

    QString text() const { return PracticeTextView(textView).value().value_or(QStringLiteral("<gone>")); }
    bool undo() { return QMetaObject::invokeMethod(textView, "undo"); }

    viewtest::ViewEngine ui;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;
    QQuickItem* box = nullptr;
    QQuickItem* textView = nullptr;
    SquiggleLayoutManager* squiggles = nullptr;
    QQuickItem* other = nullptr;
    fakes::FakeInputEnvironment system;
};

TEST_F(PracticeBoxTest, TheSelectionIsReadAsTheViewHoldsIt)
{
    auto target = std::make_shared<PracticeTarget>(textView);
    struct Row {
        const char* name;
        QString text;
        TextSpan selection;
        std::optional<QString> read; // the snapshot's text, or nothing selected
    };
    const Row rows[] = {
        {"a caret only", sentence, {5, 0}, std::nullopt},
        {"spaces only: the pipeline refuses them itself", QStringLiteral("a    b"), {1, 4}, QStringLiteral("    ")},
        {"the whole sentence", sentence, {0, sentence.size()}, sentence},
        // A surrogate pair counts two.
        {"after an emoji", QStringLiteral("\U0001F408 teh cat"), {3, 3}, QStringLiteral("teh")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        textView->setProperty("text", row.text);
        ASSERT_TRUE(target->setSelectedRange(row.selection));
        EXPECT_EQ(target->selectedRange(), row.selection);
        EXPECT_EQ(target->selectedText(), row.text.mid(row.selection.location, row.selection.length));
        const SelectionRead read = fakes::awaitResult(target->readSelection(AppIdentity{1, std::nullopt}));
        ASSERT_TRUE(read.ok());
        if (!row.read) {
            EXPECT_FALSE(read->has_value());
            continue;
        }
        ASSERT_TRUE(read->has_value());
        const SelectionSnapshot& snapshot = **read;
        EXPECT_EQ(snapshot.text, *row.read);
        EXPECT_EQ(snapshot.range, row.selection);
        EXPECT_EQ(snapshot.target.get(), target.get());
        // No route but the target and its range: the pipeline writes by range and reads back.
        EXPECT_FALSE(snapshot.paste || snapshot.pasteFallback || snapshot.sendGate || snapshot.caretWrite
                     || snapshot.boxPaste);
    }
}

TEST_F(PracticeBoxTest, SpansOutsideTheTextGiveNothingAndChangeNothing)
{
    auto target = std::make_shared<PracticeTarget>(textView);
    ASSERT_TRUE(target->setSelectedRange({0, 5}));
    const qint64 size = sentence.size();
    for (const TextSpan span : {TextSpan{-1, 2}, TextSpan{size, 1}, TextSpan{size - 2, 3}, TextSpan{3, -1},
                                TextSpan{std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::max()}}) {
        SCOPED_TRACE(testing::PrintToString(std::make_pair(span.location, span.length)));
        EXPECT_FALSE(target->setSelectedRange(span));
        EXPECT_EQ(target->string(span), std::nullopt);
    }
    EXPECT_EQ(target->selectedRange(), (TextSpan{0, 5}));
    EXPECT_EQ(target->string({size, 0}), QString());
    EXPECT_EQ(target->string({32, 7}), QStringLiteral("tomorow"));

    // An empty view has the empty string as its value.
    textView->setProperty("text", QString());
    EXPECT_EQ(target->currentValue(), QString());

    // Once the view is gone, nothing reads and nothing is written.
    root.reset();
    EXPECT_EQ(target->currentValue(), std::nullopt);
    EXPECT_EQ(target->selectedRange(), std::nullopt);
    EXPECT_FALSE(target->isSelectedTextSettable());
    EXPECT_FALSE(target->setSelectedText(QStringLiteral("x")));
    EXPECT_FALSE(target->setSelectedRange({0, 0}));
}

TEST_F(PracticeBoxTest, AWriteGoesThroughTheViewsUndoHistory)
{
    auto target = std::make_shared<PracticeTarget>(textView);
    ASSERT_TRUE(target->setSelectedRange({32, 7}));
    ASSERT_TRUE(target->isSelectedTextSettable());
    // The view announces the change as it announces a typed one, so its editor marks the typos again.
    QSignalSpy changed(textView, SIGNAL(textChanged()));

    EXPECT_TRUE(target->setSelectedText(QStringLiteral("tomorrow")));
    const QString written = QString(sentence).replace(32, 7, QStringLiteral("tomorrow"));
    EXPECT_EQ(target->currentValue(), written);
    EXPECT_EQ(target->string({32, 8}), QStringLiteral("tomorrow")) << "the write reads back";
    EXPECT_EQ(changed.count(), 1);

    ASSERT_TRUE(undo());
    EXPECT_EQ(text(), sentence);

    // A read-only view refuses the change and keeps its text.
    textView->setProperty("readOnly", true);
    ASSERT_TRUE(target->setSelectedRange({32, 7}));
    EXPECT_FALSE(target->isSelectedTextSettable());
    EXPECT_FALSE(target->setSelectedText(QStringLiteral("tomorrow")));
    EXPECT_EQ(text(), sentence);
}

TEST_F(PracticeBoxTest, TheTargetHasTheFocusOnlyWhileItsViewIsTheWindowsFocusItem)
{
    auto target = std::make_shared<PracticeTarget>(textView);
    PracticeEnvironment env(system, target, QStringLiteral("app.mendra.mac"));

    // Not in a shown window yet, the view is nobody's focus item.
    EXPECT_EQ(env.focusedElementKey(), std::nullopt);

    showFocused();
    ASSERT_EQ(env.focusedElementKey(), target->elementKey());

    // Another window active: the view is still its own window's focus item.
    QQuickWindow front;
    front.resize(100, 100);
    front.show();
    front.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&front));
    ASSERT_FALSE(window.isActive());
    EXPECT_EQ(env.focusedElementKey(), target->elementKey());
    front.close();
    window.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    // Another control of the window takes the focus: no focus check holds, and the selection is gone, so a
    // trigger now reads nothing.
    ASSERT_TRUE(target->setSelectedRange({0, 5}));
    other->forceActiveFocus();
    EXPECT_EQ(env.focusedElementKey(), std::nullopt);
    const SelectionRead read = fakes::awaitResult(target->readSelection());
    ASSERT_TRUE(read.ok());
    EXPECT_FALSE(read->has_value());

    // Each target is a run of its own: a new one over the same view does not share the old one's key.
    textView->forceActiveFocus();
    auto next = std::make_shared<PracticeTarget>(textView);
    EXPECT_NE(next->elementKey(), target->elementKey());
    PracticeEnvironment nextEnv(system, next, std::nullopt);
    EXPECT_EQ(nextEnv.focusedElementKey(), next->elementKey());

    // Held weakly: once the run's target is gone, nothing has the focus.
    target.reset();
    EXPECT_EQ(env.focusedElementKey(), std::nullopt);
}

TEST_F(PracticeBoxTest, TheProgramIsAlwaysInFrontAndTheDesktopAnswersForKeys)
{
    auto target = std::make_shared<PracticeTarget>(textView);
    system.frontApp = AppIdentity{4242, QStringLiteral("org.example.Editor")};
    system.secureInput = true;
    system.heldForLooks = 1;
    PracticeEnvironment env(system, target, QStringLiteral("app.mendra.mac"));
    EXPECT_EQ(env.frontmostApp(), (AppIdentity{qint32(QCoreApplication::applicationPid()), QStringLiteral("app.mendra.mac")}));
    EXPECT_TRUE(env.isSecureInputEnabled()) << "a secure field of the application in front";
    EXPECT_TRUE(env.hotkeyModifiersHeld());
    EXPECT_FALSE(env.hotkeyModifiersHeld());
    EXPECT_EQ(PracticeEnvironment(system, target, std::nullopt).frontmostApp()->bundleID, std::nullopt);

    // With this program in front the focused box is its own: no secure field, and the desktop is not asked.
    system.frontApp = AppIdentity{qint32(QCoreApplication::applicationPid()), std::nullopt};
    EXPECT_FALSE(env.isSecureInputEnabled());
}

// A practice run as the shell makes one: the sentence is sent, the fix written into the view and read back, and
// Ctrl+Z brings the sentence back.
TEST_F(PracticeBoxTest, APracticeFixIsWrittenReadBackAndUndone)
{
    showFocused();
    ASSERT_TRUE(PracticeTextView(textView).selectAll());
    const ShellWindows::PracticeBox practice = PracticeAdapters::make(textView, system, std::nullopt, true);
    fakes::FakeFixClient client;
    const QString fixed = TrySample(TrySample::en).fixed();
    client.script.push_back(FixResult{.fixed = fixed, .changed = true});
    fakes::RecordingClipboard clipboard;
    fakes::RecordingPillPresenter pill;
    fakes::RecordingSleeper sleeper;
    auto pipeline = std::make_unique<FixPipeline>(*practice.env, *practice.reader, clipboard, client, pill, sleeper,
                                                  FixPipeline::Timing(), [] { return FixLanguage(FixLanguage::auto_); });
    pipeline->isPractice = true;

    const PipelineOutcome outcome = fakes::awaitResult(pipeline->run());
    EXPECT_EQ(outcome, PipelineOutcome::replaced(6, ReplaceOutcome::confirmed({0, fixed.size()})))
        << outcome.toString().toStdString();
    ASSERT_EQ(client.calls.size(), 1u);
    EXPECT_EQ(client.calls[0].text, sentence);
    EXPECT_EQ(text(), fixed);
    EXPECT_TRUE(clipboard.copies.isEmpty());

    // The pill goes next to the box while the run lasts.
    const std::optional<QRect> anchor = practice.anchor();
    ASSERT_TRUE(anchor);
    EXPECT_EQ(anchor->size(), QSize(360, 76));
    EXPECT_EQ(anchor->topLeft(), window.mapToGlobal(QPoint(10, 10)));

    pressKey(window, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text(), sentence);

    // The pipeline's pending notices end with it.
    pipeline.reset();
    fakes::spinUntil([] { return false; }, 50);
}

// The text view fills the box's width and at least its height, and the box scrolls only to follow the caret.
TEST_F(PracticeBoxTest, TheTextViewFillsTheBoxAndTheBoxFollowsTheCaret)
{
    showFocused();
    const auto contentY = [&] { return box->property("contentY").toReal(); };
    ASSERT_TRUE(PracticeTextView(textView).selectAll());
    EXPECT_EQ(textView->width(), 360);
    EXPECT_EQ(textView->height(), 76) << "two lines of text take less than the box";
    EXPECT_EQ(contentY(), 0) << "the caret at the end of a text that fits scrolls nothing";

    box->setWidth(300);
    EXPECT_EQ(textView->width(), 300);

    // Five times the sentence: the view grows with the text and the box shows the caret's line.
    const QString longer = QStringList(5, sentence).join(u' ');
    ASSERT_TRUE(PracticeTextView(textView).replace({0, sentence.size()}, longer));
    EXPECT_GT(textView->height(), 76);
    const QRectF caret = textView->property("cursorRectangle").toRectF();
    EXPECT_EQ(contentY(), caret.bottom() - 76);

    // Back at the start, the box scrolls back up.
    textView->setProperty("cursorPosition", 0);
    EXPECT_EQ(contentY(), 0);
}

TEST(SquiggleWave, HalfWavesOfTwoPointsBowingUpFirst)
{
    // 7 points: three whole half-waves and a short last one that keeps its control points 1 point on.
    const QPainterPath path = SquiggleLayoutManager::wave({10, 17, 20});
    ASSERT_EQ(path.elementCount(), 1 + 3 * 4);
    EXPECT_EQ(QPointF(path.elementAt(0)), QPointF(10, 20));
    const struct {
        QPointF control;
        QPointF end;
    } curves[] = {{{11, 18.6}, {12, 20}}, {{13, 21.4}, {14, 20}}, {{15, 18.6}, {16, 20}}, {{17, 21.4}, {17, 20}}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const int at = 1 + 3 * i;
        EXPECT_EQ(path.elementAt(at).type, QPainterPath::CurveToElement);
        EXPECT_NEAR(path.elementAt(at).x, curves[i].control.x(), 1e-9);
        EXPECT_NEAR(path.elementAt(at).y, curves[i].control.y(), 1e-9);
        EXPECT_NEAR(path.elementAt(at + 1).x, curves[i].control.x(), 1e-9);
        EXPECT_NEAR(path.elementAt(at + 1).y, curves[i].control.y(), 1e-9);
        EXPECT_EQ(QPointF(path.elementAt(at + 2)), curves[i].end);
    }
    // Nothing to draw over no width, or where the layout gave no number.
    EXPECT_EQ(SquiggleLayoutManager::wave({5, 5, 1}).elementCount(), 1);
    EXPECT_TRUE(SquiggleLayoutManager::wave({0, qInf(), 1}).isEmpty());
}

TEST_F(PracticeBoxTest, EachTypoRangeIsUnderlinedFromItsFirstToItsLastPointBelowTheBaseline)
{
    const auto rectAt = [&](qint64 position) {
        QRectF rect;
        EXPECT_TRUE(QMetaObject::invokeMethod(textView, "positionToRectangle", Q_RETURN_ARG(QRectF, rect),
                                              Q_ARG(int, int(position))));
        return rect;
    };
    const qreal ascent = QFontMetricsF(textView->property("font").value<QFont>()).ascent();
    const QList<TextSpan> ranges = TypoMarks::ranges(TrySample(TrySample::en).typos(), sentence);
    ASSERT_EQ(ranges.size(), 6);
    squiggles->setTypoRanges(ranges);
    const QList<SquiggleLayoutManager::Squiggle> drawn = squiggles->squiggles();
    ASSERT_EQ(drawn.size(), 6);
    for (qsizetype i = 0; i < ranges.size(); ++i) {
        SCOPED_TRACE(sentence.mid(ranges[i].location, ranges[i].length).toStdString());
        const QRectF first = rectAt(ranges[i].location);
        EXPECT_NEAR(drawn[i].startX, first.x(), 0.01);
        EXPECT_NEAR(drawn[i].endX, rectAt(ranges[i].location + ranges[i].length).x(), 0.01);
        EXPECT_NEAR(drawn[i].y, first.y() + ascent + 3, 0.5);
    }

    // Empty ranges and ranges beyond the text draw nothing; the others keep their order.
    const qint64 size = sentence.size();
    squiggles->setTypoRanges({{0, 0}, ranges[1], {size - 1, 2}, {size, 0}, {-3, 4}, ranges[0], {size + 5, 1}});
    EXPECT_EQ(squiggles->squiggles(), (QList<SquiggleLayoutManager::Squiggle>{drawn[1], drawn[0]}));

    // A range over two lines gets one underline, from the leftmost to the rightmost point, on the first line.
    qint64 wrap = 1;
    while (rectAt(wrap).y() == rectAt(0).y())
        ++wrap;
    ASSERT_LT(wrap, size) << "the sentence fits one line of 360 points";
    const TextSpan across{wrap - 8, 12};
    squiggles->setTypoRanges({across});
    const QList<SquiggleLayoutManager::Squiggle> one = squiggles->squiggles();
    ASSERT_EQ(one.size(), 1);
    EXPECT_NEAR(one[0].startX, rectAt(wrap).x(), 0.01);
    EXPECT_GT(one[0].endX, rectAt(across.location).x());
    EXPECT_NEAR(one[0].y, rectAt(across.location).y() + ascent + 3, 0.5);
}

// What the layer really draws: strokes of the typo colour under the marked words, and nothing elsewhere.
TEST_F(PracticeBoxTest, TheUnderlinesAreDrawnInTheTypoColourUnderTheWordsOnly)
{
    showFocused();
    textView->setProperty("cursorPosition", 0);
    const auto reddish = [](QRgb pixel) { return qRed(pixel) - qGreen(pixel) > 60 && qRed(pixel) > 120; };
    const auto redPixels = [&] {
        const QImage image = window.grabWindow().convertToFormat(QImage::Format_RGB32);
        const qreal scale = image.devicePixelRatio();
        QList<QPointF> found;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (reddish(image.pixel(x, y)))
                    found.append(QPointF(x / scale, y / scale));
        return found;
    };
    EXPECT_TRUE(redPixels().isEmpty());

    squiggles->setTypoRanges(TypoMarks::ranges(TrySample(TrySample::en).typos(), sentence));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !redPixels().isEmpty(); }, 2000));
    const QList<SquiggleLayoutManager::Squiggle> drawn = squiggles->squiggles();
    const QPointF origin = squiggles->mapToScene(QPointF(0, 0));
    QList<int> hits(drawn.size(), 0);
    for (const QPointF& pixel : redPixels()) {
        const QPointF at = pixel - origin;
        bool under = false;
        for (qsizetype i = 0; i < drawn.size(); ++i)
            if (at.x() >= drawn[i].startX - 1.5 && at.x() <= drawn[i].endX + 1.5 && std::abs(at.y() - drawn[i].y) <= 2.5) {
                under = true;
                ++hits[i];
            }
        EXPECT_TRUE(under) << "a stray red pixel at " << at.x() << "," << at.y();
    }
    for (qsizetype i = 0; i < drawn.size(); ++i)
        EXPECT_GT(hits[i], int(drawn[i].endX - drawn[i].startX)) << "underline " << i << " is not drawn";
}

} // namespace
