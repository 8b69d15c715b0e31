/*
 * Drives QtTextBox over real Qt widgets in a shown, active window, and runs the capture and write
 * code on top of it. A typical test fills a box, takes a snapshot with CaretCapture::read,
 * disturbs the box, and then asks the snapshot for its sendGate and caretWrite, which must notice
 * the change and leave the text alone. The SelectionValueWrite tests skip the snapshot and replace
 * a selected span directly. Spans are a location and a length in UTF-16 code units throughout, so
 * an emoji counts as two.
 */
#include "capture/CaretCapture.h"
#include "capture/SelectionValueWrite.h"
#include "practice/QtTextBox.h"

#include "support/CapturePrinters.h"
#include "support/QtPrinters.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace mendra;

namespace {

// One character outside the basic plane, stored as a surrogate pair: size() is 2. The spans and
// lengths worked out in the tests below rely on that.
const QString emoji = QString::fromUtf16(u"\U0001F600");

// Folds the three outcomes of a read into one string to compare: the error's description when it
// was refused, "nothing" when it succeeded with an empty value, "snapshot" when there is one.
// Tests that go on to use read.value() assert "snapshot" first, since the pointer is null for
// "nothing".
std::string readOutcome(const SelectionRead& read)
{
    if (!read)
        return read.error().description().toStdString();
    return read.value() ? "snapshot" : "nothing";
}

// A window with a labelled text box and a second line edit to move the focus to.
struct Rig {
    // Puts the box into the window and wraps it in field. Call it once per Rig: it installs the
    // window's layout, and a widget takes only one. The window owns the label, the box and the
    // other line edit as their parent. The buddy link is what ties the label to the box, and the
    // ampersand only marks a mnemonic, so the label reads back as "Message".
    template <typename Widget>
    Widget* show(Widget* box, const QString& text)
    {
        label = new QLabel(QStringLiteral("&Message"), &window);
        label->setBuddy(box);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(label);
        layout->addWidget(box);
        other = new QLineEdit(&window);
        layout->addWidget(other);
        setText(box, text);
        window.show();
        window.activateWindow();
        // A widget reports hasFocus() only in the active window, so activation has to be waited
        // for before focus is set and checked.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        box->setFocus();
        EXPECT_TRUE(box->hasFocus());
        field = std::make_shared<QtTextBox>(box);
        return box;
    }

    static void setText(QLineEdit* box, const QString& text) { box->setText(text); }
    // setText on a QTextEdit would guess whether the string is HTML; setPlainText takes it
    // literally.
    static void setText(QTextEdit* box, const QString& text) { box->setPlainText(text); }
    static void setText(QPlainTextEdit* box, const QString& text) { box->setPlainText(text); }

    QLineEdit* lineEdit(const QString& text) { return show(new QLineEdit(&window), text); }
    QTextEdit* textEdit(const QString& text) { return show(new QTextEdit(&window), text); }
    QPlainTextEdit* plainEdit(const QString& text) { return show(new QPlainTextEdit(&window), text); }

    // Declared first and so destroyed last: field is released while the widgets still exist. The
    // raw pointers below belong to this window.
    QWidget window;
    QLabel* label = nullptr;
    QLineEdit* other = nullptr;
    std::shared_ptr<QtTextBox> field;
};

// Inheriting Rig lets the tests use field, other and lineEdit() directly, with a new window for
// each test.
class QtTextBoxTest : public ::testing::Test, public Rig {};

} // namespace

TEST_F(QtTextBoxTest, WholeBoxRoundTripInEachKindOfWidget)
{
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        QWidget* box = nullptr;
        // A QLineEdit holds a single line, so only the two multi-line widgets get the blank line
        // and the emoji. Their text is 7 + 2 + 4 + 2 = 15 units long, which makes the expected
        // range {0, 15} and the final caret {15, 0}.
        const QString text = kind == 0 ? QStringLiteral("Teh cat sat") : QStringLiteral("Teh cat\n\nsat " ) + emoji;
        const QString fixed = kind == 0 ? QStringLiteral("The cat sat") : QStringLiteral("The cat\n\nsat ") + emoji;
        {
            // A new Rig for each kind, because show() can lay out a window only once. Its window
            // deletes the box at the end of this block, so box must not be used after it.
            Rig rig;
            if (kind == 0)
                box = rig.lineEdit(text);
            else if (kind == 1)
                box = rig.textEdit(text);
            else
                box = rig.plainEdit(text);
            EXPECT_EQ(rig.field->role(), AttributeRead::value(kind == 0 ? "AXTextField" : "AXTextArea"));
            EXPECT_EQ(rig.field->labels(), QStringList{"Message"});

            const SelectionRead read = CaretCapture::read(rig.field);
            ASSERT_EQ(readOutcome(read), "snapshot");
            const SelectionSnapshot& snapshot = *read.value();
            EXPECT_EQ(snapshot.text, text);
            EXPECT_EQ(snapshot.range, (TextSpan{0, text.size()}));
            EXPECT_EQ(snapshot.sendGate(), SendGate::pass);
            EXPECT_EQ(snapshot.caretWrite(fixed), CaretWriteResult::confirmed({0, fixed.size()}));
            EXPECT_EQ(rig.field->currentValue(), fixed);
            EXPECT_EQ(rig.field->selectedRange(), (TextSpan{fixed.size(), 0}));
            EXPECT_TRUE(box->hasFocus());
        }
    }
}

TEST_F(QtTextBoxTest, BoldRunRefusesAsFormatted)
{
    QTextEdit* box = textEdit(QStringLiteral("Teh cat sat"));
    EXPECT_EQ(readOutcome(CaretCapture::read(field)), "snapshot");

    // This cursor works on the document and is not the widget's own, so the box keeps its bare
    // caret and the refusal comes from the bold run, not from a selection. Positions 4 to 7 cover
    // "cat".
    QTextCursor cursor(box->document());
    cursor.setPosition(4);
    cursor.setPosition(7, QTextCursor::KeepAnchor);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.mergeCharFormat(bold);
    EXPECT_EQ(readOutcome(CaretCapture::read(field)), "formattedField");
}

TEST_F(QtTextBoxTest, RichTextThatAWholeBoxWriteWouldLose)
{
    // The first row is the control: HTML that yields only plain paragraphs is still captured, so
    // loading through setHtml is not itself a reason to refuse.
    const struct {
        const char* name;
        const char* html;
        std::string read;
    } cases[] = {
        {"plain paragraphs", "<p>Teh cat</p><p>sat</p>", "snapshot"},
        {"italic", "<p>Teh <i>cat</i></p>", "formattedField"},
        {"underline", "<p>Teh <u>cat</u></p>", "formattedField"},
        {"strike-through", "<p>Teh <s>cat</s></p>", "formattedField"},
        {"superscript", "<p>E = mc<sup>2</sup></p>", "formattedField"},
        {"link", "<p>Teh <a href=\"https://example.org\">cat</a></p>", "formattedField"},
        {"bigger word", "<p>Teh <span style=\"font-size:30pt\">cat</span></p>", "formattedField"},
        {"coloured word", "<p>Teh <span style=\"color:#ff0000\">cat</span></p>", "formattedField"},
        {"highlighted word", "<p>Teh <span style=\"background-color:#ffff00\">cat</span></p>", "formattedField"},
        {"list", "<ul><li>Teh cat</li><li>sat</li></ul>", "formattedField"},
        {"table", "<table><tr><td>Teh</td><td>cat</td></tr></table>", "formattedField"},
        {"centred paragraph", "<p>Teh cat</p><p align=\"center\">sat</p>", "formattedField"},
        {"image", "<p>Teh <img src=\"nothing.png\"> cat</p>", "formattedField"},
    };
    QTextEdit* box = textEdit(QString());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        box->setHtml(QString::fromUtf8(c.html));
        box->moveCursor(QTextCursor::End);
        EXPECT_EQ(readOutcome(CaretCapture::read(field)), c.read);
    }
}

TEST_F(QtTextBoxTest, FormattingAddedAfterTheCaptureStopsTheWrite)
{
    QTextEdit* box = textEdit(QStringLiteral("Teh cat"));
    const SelectionRead read = CaretCapture::read(field);
    ASSERT_EQ(readOutcome(read), "snapshot");
    // Underlines "Teh", positions 0 to 3. The characters stay the same, so comparing text alone
    // would miss this; caretWrite has to look at the formatting again.
    QTextCursor cursor(box->document());
    cursor.setPosition(0);
    cursor.setPosition(3, QTextCursor::KeepAnchor);
    QTextCharFormat underline;
    underline.setFontUnderline(true);
    cursor.mergeCharFormat(underline);
    EXPECT_EQ(read.value()->caretWrite(QStringLiteral("The cat")), CaretWriteResult::formatted());
    EXPECT_EQ(box->toPlainText(), "Teh cat");
}

TEST_F(QtTextBoxTest, LimitIsFourThousandCodeUnits)
{
    // 4 units for "teh " plus 1998 × 2 for the emoji makes exactly 4000, though it is only 2002
    // characters. The limit is inclusive: 4000 is read, and the one "x" more is refused.
    QPlainTextEdit* box = plainEdit(QStringLiteral("teh ") + emoji.repeated(1998));
    ASSERT_EQ(field->characterCount(), 4000);
    EXPECT_EQ(readOutcome(CaretCapture::read(field)), "snapshot");
    box->moveCursor(QTextCursor::End);
    box->insertPlainText(QStringLiteral("x"));
    ASSERT_EQ(field->characterCount(), 4001);
    EXPECT_EQ(readOutcome(CaretCapture::read(field)), "fieldTooLong");

    QLineEdit* line = new QLineEdit(&window);
    line->setText(QString(4000, u'a'));
    line->setFocus();
    auto lineField = std::make_shared<QtTextBox>(line);
    EXPECT_EQ(readOutcome(CaretCapture::read(lineField)), "snapshot");
    // Moves to the end without selecting, so the insert appends a 4001st unit instead of replacing
    // text.
    line->end(false);
    line->insert(QStringLiteral("b"));
    EXPECT_EQ(readOutcome(CaretCapture::read(lineField)), "fieldTooLong");
}

TEST_F(QtTextBoxTest, TypingBetweenCaptureAndWriteIsChangedMeanwhile)
{
    QLineEdit* box = lineEdit(QStringLiteral("Teh cat"));
    const SelectionRead read = CaretCapture::read(field);
    ASSERT_EQ(readOutcome(read), "snapshot");
    // The caret stands at the end after setText, so the typed keys are appended.
    QTest::keyClicks(box, QStringLiteral(" sat"));
    ASSERT_EQ(box->text(), "Teh cat sat");
    EXPECT_EQ(read.value()->sendGate(), SendGate::textChanged);
    // The gate and the write name this differently: textChanged from the gate, changedMeanwhile
    // from the write. A moved focus, in the next test, also comes back from the write as
    // changedMeanwhile.
    EXPECT_EQ(read.value()->caretWrite(QStringLiteral("The cat")), CaretWriteResult::changedMeanwhile());
    EXPECT_EQ(box->text(), "Teh cat sat");
}

TEST_F(QtTextBoxTest, FocusMovedBetweenCaptureAndWrite)
{
    QTextEdit* box = textEdit(QStringLiteral("Teh cat"));
    const SelectionRead read = CaretCapture::read(field);
    ASSERT_EQ(readOutcome(read), "snapshot");
    other->setFocus();
    EXPECT_EQ(field->focus(), FocusCheck::moved);
    EXPECT_EQ(read.value()->sendGate(), SendGate::moved);
    EXPECT_EQ(read.value()->caretWrite(QStringLiteral("The cat")), CaretWriteResult::changedMeanwhile());
    EXPECT_EQ(box->toPlainText(), "Teh cat");
}

TEST_F(QtTextBoxTest, SelectionMadeAfterTheCapture)
{
    QPlainTextEdit* box = plainEdit(QStringLiteral("Teh cat"));
    const SelectionRead read = CaretCapture::read(field);
    ASSERT_EQ(readOutcome(read), "snapshot");
    box->selectAll();
    EXPECT_EQ(read.value()->sendGate(), SendGate::selectionChanged);
    EXPECT_EQ(read.value()->caretWrite(QStringLiteral("The cat")), CaretWriteResult::selectionChanged());
    // A new read is refused too: a whole-box capture needs a bare caret, not a selection.
    EXPECT_EQ(readOutcome(CaretCapture::read(field)), "selectionChanged");
}

TEST_F(QtTextBoxTest, BoxesThatAreNotOfferedOrAreSecret)
{
    QLineEdit* box = lineEdit(QStringLiteral("hunter2"));
    box->setEchoMode(QLineEdit::Password);
    EXPECT_EQ(field->subrole(), AttributeRead::value("AXSecureTextField"));
    // A password box gives "nothing", as if there were no box to offer, whereas a telling label or
    // placeholder gives the error "sensitiveField".
    EXPECT_EQ(readOutcome(CaretCapture::read(field)), "nothing");

    box->setEchoMode(QLineEdit::Normal);
    label->setText(QStringLiteral("&PIN code"));
    EXPECT_EQ(readOutcome(CaretCapture::read(field)), "sensitiveField");
    // "Spin" contains "pin" but is accepted, so the label is not matched by bare substring.
    label->setText(QStringLiteral("Spin class"));
    EXPECT_EQ(readOutcome(CaretCapture::read(field)), "snapshot");
    box->setPlaceholderText(QStringLiteral("Your API key"));
    EXPECT_EQ(readOutcome(CaretCapture::read(field)), "sensitiveField");
    // Cleared so that the cases below are decided by the read-only flag and the blank text alone.
    box->setPlaceholderText(QString());

    box->setReadOnly(true);
    EXPECT_EQ(readOutcome(CaretCapture::read(field)), "nothing");
    box->setReadOnly(false);
    box->setText(QStringLiteral("  \n "));
    EXPECT_EQ(readOutcome(CaretCapture::read(field)), "nothing");
}

TEST_F(QtTextBoxTest, LabelTurnedSecretAfterTheCapture)
{
    QTextEdit* box = textEdit(QStringLiteral("1234"));
    const SelectionRead read = CaretCapture::read(field);
    ASSERT_EQ(readOutcome(read), "snapshot");
    // The accessible name counts as a label as well, and the gate looks at it afresh: a box that
    // was harmless at capture can still be stopped before sending.
    box->setAccessibleName(QStringLiteral("Verification code"));
    EXPECT_EQ(read.value()->sendGate(), SendGate::sensitive);
}

TEST_F(QtTextBoxTest, SelectionValueWriteAfterAnEmojiLandsAtTheUtf16Span)
{
    const QString text = emoji + QStringLiteral(" teh cat");
    QLineEdit* box = lineEdit(text);
    // The emoji takes units 0 and 1 and the space unit 2, so "teh" starts at 3. Counting
    // characters would give 2 and hit the space.
    box->setSelection(3, 3);
    ASSERT_EQ(field->selectedRange(), (TextSpan{3, 3}));
    ASSERT_EQ(field->selectedText(), "teh");

    EXPECT_EQ(SelectionValueWrite::write(*field, {3, 3}, QStringLiteral("teh"), QStringLiteral("the")),
              SelectionValueWriteResult::confirmed({3, 3}));
    EXPECT_EQ(box->text(), emoji + QStringLiteral(" the cat"));
    EXPECT_EQ(field->selectedRange(), (TextSpan{6, 0}));
    EXPECT_EQ(field->string({3, 3}), "the");
}

TEST_F(QtTextBoxTest, SelectionValueWriteInATextEdit)
{
    const QString text = QStringLiteral("One ") + emoji + QStringLiteral("\nteh cat");
    QTextEdit* box = textEdit(text);
    // 4 units for "One ", 2 for the emoji and 1 for the line break put "teh" at 7. The confirmed
    // span has the length of the replacement, 7 for "the big", not the 3 replaced, and the caret
    // ends at 7 + 7 = 14.
    ASSERT_TRUE(field->setSelectedRange({7, 3}));
    ASSERT_EQ(field->selectedText(), "teh");
    EXPECT_EQ(SelectionValueWrite::write(*field, {7, 3}, QStringLiteral("teh"), QStringLiteral("the big")),
              SelectionValueWriteResult::confirmed({7, 7}));
    EXPECT_EQ(box->toPlainText(), QStringLiteral("One ") + emoji + QStringLiteral("\nthe big cat"));
    EXPECT_EQ(field->selectedRange(), (TextSpan{14, 0}));
}

TEST_F(QtTextBoxTest, SpanSplittingASurrogatePairIsRefusedAndTheBoxUnchanged)
{
    const QString text = QStringLiteral("a") + emoji + QStringLiteral("b");
    QLineEdit* box = lineEdit(text);
    // The emoji fills units 1 and 2. {2, 2} starts inside it, {0, 2} ends inside it, and {2, 0} is
    // a bare caret inside it.
    for (const TextSpan span : {TextSpan{2, 2}, TextSpan{0, 2}, TextSpan{2, 0}}) {
        SCOPED_TRACE(span.location * 10 + span.length);
        // The widget holds half a character selected, so every other check passes.
        ASSERT_TRUE(field->setSelectedRange(span));
        ASSERT_EQ(field->selectedRange(), span);
        EXPECT_EQ(SelectionValueWrite::write(*field, span, text.mid(span.location, span.length), QStringLiteral("x")),
                  SelectionValueWriteResult::notPossible());
        EXPECT_EQ(box->text(), text);
    }
}

TEST_F(QtTextBoxTest, KeysAgreeForTheSameWidgetAndDifferOtherwise)
{
    QLineEdit* box = lineEdit(QStringLiteral("x"));
    // The key follows the widget, not the wrapper: two QtTextBox objects on one widget agree.
    EXPECT_EQ(QtTextBox(box).elementKey(), field->elementKey());
    EXPECT_NE(QtTextBox(other).elementKey(), field->elementKey());
}

TEST_F(QtTextBoxTest, GoneWidgetReadsAsFailed)
{
    QLineEdit* box = lineEdit(QStringLiteral("Teh cat"));
    const SelectionRead read = CaretCapture::read(field);
    ASSERT_EQ(readOutcome(read), "snapshot");
    // Deleting a child also takes it out of its parent, so the window does not delete it again.
    // The field and the snapshot outlive the widget and must report failure; focus says failed
    // here, not moved.
    delete box;
    EXPECT_EQ(field->role(), AttributeRead::failed());
    EXPECT_EQ(field->focus(), FocusCheck::failed);
    EXPECT_EQ(read.value()->sendGate(), SendGate::cannotCheck);
    EXPECT_EQ(read.value()->caretWrite(QStringLiteral("The cat")), CaretWriteResult::unreadable());
    EXPECT_EQ(readOutcome(CaretCapture::read(field)), "cannotReadField");
}
