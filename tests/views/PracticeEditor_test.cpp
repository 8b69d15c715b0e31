// The setup's practice editor over a real setup model: the sample loaded and selected, its typos marked after
// every change, the sample switched, and Return as the step's primary action.
#include "ViewEngine.h"
#include "ViewKeys.h"
#include "practice/PracticeAdapters.h"
#include "practice/PracticeEditorCoordinator.h"
#include "practice/PracticeTextView.h"
#include "practice/SquiggleLayoutManager.h"

#include "fakes/AwaitResult.h"
#include "fakes/FakeInputEnvironment.h"
#include "setup/SetupModel.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <memory>

using namespace mendra;
using viewtest::pressKey;

namespace {

const QString english = TrySample(TrySample::en).text();
const QString dutch = TrySample(TrySample::nl).text();


// Holds a setup model already on the try-it step and, after make(), an editor bound to it. The
// editor is declared after the model, window and engine and so is destroyed before them. textView
// and squiggles are borrowed from the editor and are invalid once it is reset.
class PracticeEditorTest : public ::testing::Test {
protected:
    PracticeEditorTest()
        : model(std::make_unique<SetupModel>(SetupFlow(SetupFacts{true, true, true}, SetupStep::tryIt, 0, false,
                                                       KeyboardKind::other),
                                             QList<TrySample>{TrySample::en, TrySample::nl},
                                             [] { return SetupFacts{true, true, true}; }, [] { return 1.0; }))
    {
        // Drops whatever the model wants to run later, so its state changes through the tests' own
        // calls and not through a timer.
        model->schedule = [](double, std::function<void()>) {};
        window.resize(400, 100);
    }

    // The editor in the window, made as the setup window makes it.
    void make(bool live)
    {
        QQmlComponent component(&ui.engine);
        component.setData("import QtQuick\nimport Mendra.Ui\nPracticeEditor { width: 360; height: 76 }",
                          QUrl("qrc:/practice-editor-test.qml"));
        // The model and the live flag are passed as initial properties, so they are set before the
        // component completes and its first load of the sample can already use them.
        editor.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(
            {{QStringLiteral("model"), QVariant::fromValue<QObject*>(model.get())},
             {QStringLiteral("live"), live}})));
        ASSERT_TRUE(editor) << component.errorString().toStdString();
        editor->setParentItem(window.contentItem());
        textView = editor->property("textView").value<QQuickItem*>();
        squiggles = qobject_cast<SquiggleLayoutManager*>(editor->property("squiggles").value<QObject*>());
        ASSERT_TRUE(textView && squiggles);
    }

    void show()
    {
        window.show();
        window.requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // The placeholder keeps a missing view apart from an empty text, which is a valid value here.
    QString text() const { return PracticeTextView(textView).value().value_or(QStringLiteral("<gone>")); }
    std::optional<TextSpan> selection() const { return PracticeTextView(textView).selection(); }
    // Turns the ranges back into words of the current text, so a range left over from an earlier
    // text shows up as a wrong word.
    QStringList marked() const
    {
        QStringList words;
        for (const TextSpan& range : squiggles->typoRanges())
            words << text().mid(range.location, range.length);
        return words;
    }
    bool canUndo() const { return textView->property("canUndo").toBool(); }
    // Edits through PracticeTextView as a user's change would, leaving an undo step behind.
    // Loading a sample leaves none.
    void replaceAll(const QString& with) { PracticeTextView(textView).replace({0, text().size()}, with); }

    viewtest::ViewEngine ui;
    QQuickWindow window;
    std::unique_ptr<SetupModel> model;
    std::unique_ptr<QQuickItem> editor;
    QQuickItem* textView = nullptr;
    SquiggleLayoutManager* squiggles = nullptr;
};

TEST_F(PracticeEditorTest, ShowsTheSampleSelectedWithItsTyposMarkedAndRegistersItsView)
{
    make(false);
    EXPECT_EQ(text(), english);
    EXPECT_EQ(selection(), (TextSpan{0, english.size()}));
    EXPECT_EQ(marked(), (QStringList{"Thier", "too", "tomorow", "dont", "no", "wich"}));
    EXPECT_FALSE(canUndo());
    EXPECT_EQ(model->practiceTextView, textView);
    EXPECT_EQ(textView->property("font").value<QFont>().pixelSize(), 16);
    const QTextBlockFormat format = PracticeTextView(textView).document()->begin().blockFormat();
    // LineDistanceHeight adds its value between the lines and leaves the height of the line itself
    // alone, so 4 is extra spacing.
    EXPECT_EQ(format.lineHeightType(), QTextBlockFormat::LineDistanceHeight);
    EXPECT_EQ(format.lineHeight(), 4);

    // Not live: it leaves the focus where it is.
    show();
    // A live editor takes the focus at a later turn of the event loop, so checking without this
    // wait would prove nothing.
    QTest::qWait(50);
    EXPECT_NE(window.activeFocusItem(), textView);
}

TEST_F(PracticeEditorTest, ALiveEditorTakesTheFocusWithTheSentenceSelected)
{
    // The window is shown and active before the editor is made, so the focus request meets an
    // active window.
    show();
    make(true);
    EXPECT_NE(window.activeFocusItem(), textView) << "the focus comes at the next turn of the event loop";
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.activeFocusItem() == textView; }, 2000));
    EXPECT_EQ(selection(), (TextSpan{0, english.size()}));
}

TEST_F(PracticeEditorTest, EveryChangeMarksTheTyposAgain)
{
    make(false);
    struct Row {
        const char* name;
        QString text;
        QStringList marked;
    };
    // The rows run in order on one editor, so the second also shows that marks return after an
    // empty text. Matching is by case and whole word: "thier" differs from "Thier", "Thiers" and
    // "kno" merely contain a typo, and just "wich" is left. Each occurrence gets its own range:
    // "wich one? wich" is marked at 0 and at 10.
    const Row rows[] = {
        {"the whole sentence deleted", QString(), {}},
        {"the sentence pasted back", english, {"Thier", "too", "tomorow", "dont", "no", "wich"}},
        {"a case that differs, or a typo inside a word", QStringLiteral("thier Thiers kno wich"), {"wich"}},
        {"a typo typed again elsewhere", QStringLiteral("wich one? wich"), {"wich", "wich"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        replaceAll(row.text);
        EXPECT_EQ(marked(), row.marked);
    }
}

TEST_F(PracticeEditorTest, AnotherSampleReplacesTheTextSelectedWithNoUndoHistory)
{
    show();
    make(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.activeFocusItem() == textView; }, 2000));
    // Creates the undo step that the switch of sample has to clear; without it the later canUndo()
    // check would hold trivially.
    replaceAll(QStringLiteral("typed by the user"));
    ASSERT_TRUE(canUndo());

    // The same sample again does not reload: the user's text stays.
    model->setSample(TrySample::en);
    EXPECT_EQ(text(), QStringLiteral("typed by the user"));

    // Takes the focus away from the editor, so that the last check can tell a focus given back
    // from one never lost.
    QQuickItem elsewhere(window.contentItem());
    elsewhere.forceActiveFocus();
    model->setSample(TrySample::nl);
    EXPECT_EQ(text(), dutch);
    EXPECT_EQ(selection(), (TextSpan{0, dutch.size()}));
    // Undo must not bring the previous sample's text back into the new one.
    EXPECT_FALSE(canUndo());
    EXPECT_EQ(marked(), QStringList{"ontvangt"});
    EXPECT_EQ(window.activeFocusItem(), textView) << "a live editor takes the focus back";
}

TEST_F(PracticeEditorTest, ReturnIsTheStepsPrimaryActionAndNeverANewLine)
{
    show();
    make(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.activeFocusItem() == textView; }, 2000));
    // Drops the selection and puts the caret inside the text. A key that got through would insert
    // at position 5, which the text comparisons below reveal.
    textView->setProperty("cursorPosition", 5);

    // Not celebrating: the primary action does nothing on the try-it step.
    pressKey(window, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(model->flow().current(), SetupStep::tryIt);
    // Starts the celebration, during which the primary action moves on to the done step. Enter is
    // pressed here and Return above, so both keys are covered.
    model->tryFixed();
    pressKey(window, Qt::Key_Enter, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(model->flow().current(), SetupStep::done);
    EXPECT_EQ(text(), english);

    // With the model gone, Return is still swallowed.
    model.reset();
    pressKey(window, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(text(), english);
    pressKey(window, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    EXPECT_EQ(text(), english.left(5) + u'a' + english.mid(5)) << "other keys still type";
}

// The shell's rule for the setup's box: a trigger fixes in it only while the setup window is visible and active on
// the try-it step, no fix is being celebrated, and the box still exists.
TEST_F(PracticeEditorTest, ATriggerFixesInTheSetupBoxOnlyOnTheTryItStepOfTheActiveWindow)
{
    show();
    make(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.activeFocusItem() == textView; }, 2000));
    fakes::FakeInputEnvironment system;
    // Visibility and activity are passed as plain arguments, so each combination can be tried
    // without touching the real window.
    const auto box = [&](bool visible, bool active) {
        return PracticeAdapters::forSetup(*model, visible, active, system, QStringLiteral("app.mendra.mac"));
    };
    EXPECT_FALSE(box(false, false));
    EXPECT_FALSE(box(true, false));
    EXPECT_FALSE(box(false, true));
    const std::optional<ShellWindows::PracticeBox> found = box(true, true);
    ASSERT_TRUE(found);
    EXPECT_TRUE(found->isSetupBox);
    // Its reader is the target the environment finds focused.
    const SelectionRead read = fakes::awaitResult(found->reader->readSelection());
    ASSERT_TRUE(read.ok() && read->has_value());
    EXPECT_EQ((*read)->text, english);
    // Every PracticeTarget has a key of its own, so equal keys show that the reader and the
    // environment share one target. With separate targets the pipeline's focus checks would fail.
    EXPECT_EQ(found->env->focusedElementKey(), (*read)->target->elementKey());

    model->tryFixed();
    EXPECT_FALSE(box(true, true)) << "celebrating a fix";
    // Ends the celebration by moving on, so the refusal that follows comes from the step and no
    // longer from the celebration.
    model->primary();
    ASSERT_EQ(model->flow().current(), SetupStep::done);
    EXPECT_FALSE(box(true, true)) << "past the try-it step";

    // The first model has left the try-it step, so a fresh one is needed to test the missing box
    // alone. The view is registered by hand, as no editor is bound to this model.
    auto onTryIt = std::make_unique<SetupModel>(SetupFlow(SetupFacts{true, true, true}, SetupStep::tryIt, 0, false,
                                                          KeyboardKind::other),
                                                QList<TrySample>{TrySample::en}, [] { return SetupFacts{true, true, true}; });
    onTryIt->practiceTextView = textView;
    EXPECT_TRUE(PracticeAdapters::forSetup(*onTryIt, true, true, system, std::nullopt));
    // Destroys the text view while the model still has it registered. Step, visibility and
    // activity all still allow a fix, so the refusal below can come only from the vanished view.
    editor.reset();
    EXPECT_FALSE(PracticeAdapters::forSetup(*onTryIt, true, true, system, std::nullopt)) << "the box is gone";
}

} // namespace
