// The setup's practice editor over a real setup model: the sample loaded and selected, its typos marked after
// every change, the sample switched, and Return as the step's primary action.
#include "PracticeEditorCoordinator.h"
#include "PracticeTextView.h"
#include "SquiggleLayoutManager.h"
#include "ViewEngine.h"

#include "setup/SetupModel.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <memory>

using namespace mendra;

namespace {

const QString english = TrySample(TrySample::en).text();
const QString dutch = TrySample(TrySample::nl).text();

void pressKey(QWindow& window, int key, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&window, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&window, &release);
}

class PracticeEditorTest : public ::testing::Test {
protected:
    PracticeEditorTest()
        : model(std::make_unique<SetupModel>(SetupFlow(SetupFacts{true, true, true}, SetupStep::tryIt, 0, false,
                                                       KeyboardKind::other),
                                             QList<TrySample>{TrySample::en, TrySample::nl},
                                             [] { return SetupFacts{true, true, true}; }, [] { return 1.0; }))
    {
        model->schedule = [](double, std::function<void()>) {};
        window.resize(400, 100);
    }

    // The editor in the window, made as the setup window makes it.
    void make(bool live)
    {
        QQmlComponent component(&ui.engine);
        component.setData("import QtQuick\nimport Mendra.Ui\nPracticeEditor { width: 360; height: 76 }",
                          QUrl("qrc:/practice-editor-test.qml"));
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

    QString text() const { return PracticeTextView(textView).value().value_or(QStringLiteral("<gone>")); }
    std::optional<TextSpan> selection() const { return PracticeTextView(textView).selection(); }
    QStringList marked() const
    {
        QStringList words;
        for (const TextSpan& range : squiggles->typoRanges())
            words << text().mid(range.location, range.length);
        return words;
    }
    bool canUndo() const { return textView->property("canUndo").toBool(); }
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
    EXPECT_EQ(format.lineHeightType(), QTextBlockFormat::LineDistanceHeight);
    EXPECT_EQ(format.lineHeight(), 4);

    // Not live: it leaves the focus where it is.
    show();
    QTest::qWait(50);
    EXPECT_NE(window.activeFocusItem(), textView);
}

TEST_F(PracticeEditorTest, ALiveEditorTakesTheFocusWithTheSentenceSelected)
{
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
    replaceAll(QStringLiteral("typed by the user"));
    ASSERT_TRUE(canUndo());

    // The same sample again does not reload: the user's text stays.
    model->setSample(TrySample::en);
    EXPECT_EQ(text(), QStringLiteral("typed by the user"));

    QQuickItem elsewhere(window.contentItem());
    elsewhere.forceActiveFocus();
    model->setSample(TrySample::nl);
    EXPECT_EQ(text(), dutch);
    EXPECT_EQ(selection(), (TextSpan{0, dutch.size()}));
    EXPECT_FALSE(canUndo());
    EXPECT_EQ(marked(), QStringList{"ontvangt"});
    EXPECT_EQ(window.activeFocusItem(), textView) << "a live editor takes the focus back";
}

TEST_F(PracticeEditorTest, ReturnIsTheStepsPrimaryActionAndNeverANewLine)
{
    show();
    make(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.activeFocusItem() == textView; }, 2000));
    textView->setProperty("cursorPosition", 5);

    // Not celebrating: the primary action does nothing on the try-it step.
    pressKey(window, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(model->flow().current(), SetupStep::tryIt);
    model->tryFixed();
    pressKey(window, Qt::Key_Enter, QStringLiteral("\r"));
    EXPECT_EQ(model->flow().current(), SetupStep::done);
    EXPECT_EQ(text(), english);

    // With the model gone, Return is still swallowed.
    model.reset();
    pressKey(window, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(text(), english);
    pressKey(window, Qt::Key_A, QStringLiteral("a"));
    EXPECT_EQ(text(), english.left(5) + u'a' + english.mid(5)) << "other keys still type";
}

} // namespace
