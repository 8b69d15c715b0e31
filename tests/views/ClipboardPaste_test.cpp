// Paste into the program's own text items goes through the program's clipboard reader as typed input.
#include "ViewContext.h"
#include "ViewEngine.h"

#include "fakes/FakePasteboardWriter.h"

#include <QKeyEvent>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace mendra;
using fakes::FakePasteboardWriter;

namespace {

// Sends the three events a real key stroke gives, in the order Qt delivers them. The override
// comes first so that the focused item can claim the key before it is treated as a shortcut.
// sendEvent returns only after delivery, so callers can check the result straight away.
void press(QWindow& window, int key, Qt::KeyboardModifiers modifiers, const QString& text = {})
{
    QKeyEvent override(QEvent::ShortcutOverride, key, modifiers, text);
    QCoreApplication::sendEvent(&window, &override);
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(&window, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(&window, &release);
}

// The parameter is the name of the QML type to paste into, put into the source text as it stands.
class ClipboardPasteTest : public ::testing::TestWithParam<const char*> {
protected:
    // Returns nothing because ASSERT_TRUE can only be used in a void function.
    void make(bool withReader)
    {
        // Set before the component is created, so the reader is in place when ClipboardPaste
        // starts.
        if (withReader)
            ViewContext::of(&ui.engine)->setPasteboard(&writer);
        QQmlComponent component(&ui.engine);
        component.setData(QByteArray("import QtQuick\nimport Mendra.Ui\n") + GetParam()
                              + " { id: box; width: 300; height: 30; text: \"Hello world\"\n"
                                "ClipboardPaste { target: box } }",
                          QUrl("qrc:/clipboard-paste-test.qml"));
        box.reset(qobject_cast<QQuickItem*>(component.create()));
        ASSERT_TRUE(box) << component.errorString().toStdString();
        // Sets only the visual parent; the box still belongs to the fixture, which destroys it
        // before the window because it is declared later.
        box->setParentItem(window.contentItem());
        window.resize(320, 40);
        window.show();
        // The window passes key events to the item with active focus, so without this the keys
        // would not reach the box.
        box->forceActiveFocus();
        // Puts the cursor after "Hello", so pasting ", dear" gives "Hello, dear world".
        box->setProperty("cursorPosition", 5);
    }
    QString text() const { return box->property("text").toString(); }

    viewtest::ViewEngine ui;
    FakePasteboardWriter writer;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> box;
};

} // namespace

TEST_P(ClipboardPasteTest, PastesTheClipboardsTextAsTypedInput)
{
    make(true);
    writer.items = {{{FakePasteboardWriter::plainType, QByteArray(", dear")}}};
    std::unique_ptr<QSignalSpy> edited;
    // Looked up by name because not each type under test need have the signal; indexOfSignal gives
    // -1 when it is missing, and the count is then skipped.
    if (box->metaObject()->indexOfSignal("textEdited()") >= 0)
        edited = std::make_unique<QSignalSpy>(box.get(), SIGNAL(textEdited()));
    press(window, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(text(), QStringLiteral("Hello, dear world"));
    if (edited)
        EXPECT_EQ(edited->count(), 1);
    // Shows that the text came through the program's reader and not from Qt's own paste.
    EXPECT_TRUE(writer.calls.contains(QStringLiteral("currentString")));

    // It replaces the selection and is undone as one edit.
    QMetaObject::invokeMethod(box.get(), "select", Q_ARG(int, 0), Q_ARG(int, 5));
    // The other paste key. The selected "Hello" gives way to ", dear", and one undo has to bring
    // back the word and take out the pasted text together.
    press(window, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(text(), QStringLiteral(", dear, dear world"));
    press(window, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text(), QStringLiteral("Hello, dear world"));

    // An image, or nothing, pastes nothing.
    writer.items = {{{FakePasteboardWriter::pngType, QByteArray("\x89PNG")}}};
    press(window, Qt::Key_V, Qt::ControlModifier);
    writer.items.clear();
    // With no items at all, the text must still be what the undo left.
    press(window, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(text(), QStringLiteral("Hello, dear world"));
}

TEST_P(ClipboardPasteTest, WithoutTheProgramsReaderPasteStaysQts)
{
    make(false);
    writer.items = {{{FakePasteboardWriter::plainType, QByteArray("never")}}};
    press(window, Qt::Key_V, Qt::ControlModifier);
    // Qt's own paste may insert whatever the system clipboard holds, so the test asks only that
    // the fake's text is absent, not that the box is unchanged.
    EXPECT_FALSE(text().contains(QStringLiteral("never")));
    EXPECT_TRUE(writer.calls.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(TextItems, ClipboardPasteTest, ::testing::Values("TextInput", "TextEdit"));
