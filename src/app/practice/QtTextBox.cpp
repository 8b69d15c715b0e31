/*
 * Gives a line edit, a rich text edit or a plain text edit one common text interface, with
 * accessibility-style roles and attributes. Calls reach the widget through a pointer that may have
 * become null and branch on its kind: lineEdit() for the first, document() or withTextCursor() for
 * the other two. Positions are UTF-16 positions in currentValue(), and spans passed in are checked
 * against it before use. Formatting exists only for the two document widgets: runsOf() lists it
 * and attributedText() cuts it to a span.
 */
#include "practice/QtTextBox.h"

#include "practice/DocumentText.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QTextTable>

#include <atomic>

namespace mendra {

namespace {

// Identifies a widget for as long as it lives, kept on the widget itself so every box over it agrees.
struct WidgetKey {
    quint64 serial;
    bool operator==(const WidgetKey&) const = default;
    friend size_t qHash(const WidgetKey& key, size_t seed = 0) { return ::qHash(key.serial, seed); }
};

// The first box over a widget stores a new serial on it and later boxes read that one back, so
// their keys compare equal. The widget must not be null.
ElementKey keyOf(QWidget* widget)
{
    static const char* const property = "mendraTextBoxKey";
    // Counts up before use, so the first serial is 1. Serials are not reused while the program
    // runs, so a new widget at a deleted one's address still gets a different key.
    static std::atomic<quint64> last{0};
    QVariant serial = widget->property(property);
    if (!serial.isValid()) {
        serial = QVariant::fromValue(++last);
        widget->setProperty(property, serial);
    }
    return ElementKey::of(WidgetKey{serial.toULongLong()});
}

// The attributes of a run, as far as they differ from the document's defaults, so that plain text carries none.
QVariantMap attributesOf(const QTextCharFormat& format, const QFont& defaultFont)
{
    QVariantMap out;
    // A run's format holds only the font properties set on it; resolving fills the rest from the
    // default font. A run that only sets italic thus compares equal in family, size and weight and
    // differs in italic alone.
    const QFont font = format.font().resolve(defaultFont);
    if (font.family() != defaultFont.family() || font.pointSizeF() != defaultFont.pointSizeF()
        || font.pixelSize() != defaultFont.pixelSize() || font.weight() != defaultFont.weight()
        || font.italic() != defaultFont.italic()) {
        QString name = font.family();
        if (font.weight() >= QFont::DemiBold)
            name += QStringLiteral(" Bold");
        if (font.italic())
            name += QStringLiteral(" Italic");
        // A font sized in pixels reports a point size of -1, so the pixel size stands in for it.
        out.insert(QStringLiteral("AXFont"),
                   QVariantMap{{QStringLiteral("AXFontName"), name},
                               {QStringLiteral("AXFontFamily"), font.family()},
                               {QStringLiteral("AXFontSize"), font.pointSizeF() > 0 ? font.pointSizeF()
                                                                                   : qreal(font.pixelSize())}});
    }
    // A spelling mark is reported under its own key, so it is not taken for underlining that
    // belongs to the text.
    if (format.underlineStyle() == QTextCharFormat::SpellCheckUnderline)
        out.insert(QStringLiteral("AXMisspelled"), true);
    else if (format.fontUnderline())
        out.insert(QStringLiteral("AXUnderline"), 1);
    if (format.fontStrikeOut())
        out.insert(QStringLiteral("AXStrikethrough"), 1);
    if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        out.insert(QStringLiteral("AXSuperscript"), 1);
    else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
        out.insert(QStringLiteral("AXSuperscript"), -1);
    // A brush can be set and still paint nothing, so the style is tested as well as the property.
    // The same goes for the foreground.
    if (format.hasProperty(QTextFormat::BackgroundBrush) && format.background().style() != Qt::NoBrush)
        out.insert(QStringLiteral("AXBackgroundColor"), format.background().color().name(QColor::HexArgb));
    if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush)
        out.insert(QStringLiteral("AXForegroundColor"), format.foreground().color().name(QColor::HexArgb));
    if (format.isAnchor())
        out.insert(QStringLiteral("AXLink"), format.anchorHref());
    return out;
}

// What a whole-box write would lose of a paragraph: its list, its table, its layout.
QVariantMap paragraphAttributesOf(const QTextBlock& block)
{
    QVariantMap out;
    // itemNumber() counts from 0, so the first item of a list carries 0; a paragraph outside a
    // list carries no key at all.
    if (QTextList* list = block.textList())
        out.insert(QStringLiteral("AXListItem"), list->itemNumber(block));
    if (QTextCursor(block).currentTable())
        out.insert(QStringLiteral("AXTableCell"), true);
    const QTextBlockFormat format = block.blockFormat();
    QVariantMap style;
    // Alignment counts as soon as it is set explicitly, even to the usual side, while indent and
    // heading level count only when they are not 0.
    if (format.hasProperty(QTextFormat::BlockAlignment))
        style.insert(QStringLiteral("alignment"), int(format.alignment()));
    if (format.indent() != 0)
        style.insert(QStringLiteral("indent"), format.indent());
    if (format.headingLevel() != 0)
        style.insert(QStringLiteral("heading"), format.headingLevel());
    if (!style.isEmpty())
        out.insert(QStringLiteral("AXParagraphStyle"), style);
    return out;
}

// On a shared key the value from b would win, but character and paragraph attributes use different
// keys, so nothing is lost here.
QVariantMap merged(QVariantMap a, const QVariantMap& b)
{
    a.insert(b);
    return a;
}

// Every run of the document, in order, paragraph breaks included; the same positions as the box's value.
QList<AttributedString::Run> runsOf(const QTextDocument& doc)
{
    QList<AttributedString::Run> runs;
    const QFont defaultFont = doc.defaultFont();
    // For "ab", a break and "c", the first block has position 0 and length 3, its separator
    // counted: it gives the runs 0+2 and, at 0+3-1, 2+1. The second block gives 3+1. The last
    // block's length also counts an end mark, but it gets no break run, as the value has no
    // character there.
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QVariantMap paragraph = paragraphAttributesOf(block);
        // An empty paragraph has no fragments, so its break takes the block's own character
        // format.
        QVariantMap last = merged(attributesOf(block.charFormat(), defaultFont), paragraph);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            last = merged(attributesOf(fragment.charFormat(), defaultFont), paragraph);
            runs.append({{fragment.position(), fragment.length()}, last});
        }
        // The paragraph break is no text of its own: it goes with the text before it.
        if (block.next().isValid())
            runs.append({{block.position() + block.length() - 1, 1}, last});
    }
    return runs;
}

QString withoutMnemonic(QString text)
{
    // Removing the marker moves the next character to index i, and the loop then steps past it:
    // "&Name" becomes "Name", and "A && B" becomes "A & B". An ampersand at the very end marks
    // nothing and stays.
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == u'&' && i + 1 < text.size())
            text.remove(i, 1); // "&&" keeps one ampersand
    return text;
}

} // namespace

// The key is worked out once, here, so elementKey() still answers after the widget is deleted.
QtTextBox::QtTextBox(QLineEdit* widget) : widget_(widget), key_(keyOf(widget)) {}
QtTextBox::QtTextBox(QTextEdit* widget) : widget_(widget), key_(keyOf(widget)) {}
QtTextBox::QtTextBox(QPlainTextEdit* widget) : widget_(widget), key_(keyOf(widget)) {}

// Casting a null pointer gives null, so for a deleted widget both this and document() return null
// and callers fall through to their failure result.
QLineEdit* QtTextBox::lineEdit() const
{
    return qobject_cast<QLineEdit*>(widget_.data());
}

QTextDocument* QtTextBox::document() const
{
    if (auto* edit = qobject_cast<QTextEdit*>(widget_.data()))
        return edit->document();
    if (auto* edit = qobject_cast<QPlainTextEdit*>(widget_.data()))
        return edit->document();
    return nullptr;
}

// The widget hands out a copy of its cursor. Text edits made with the copy reach the document at
// once, but a new selection shows only after setTextCursor(). True means that a text edit was
// there to run the change on, not that the change altered something; for a line edit or a deleted
// widget the function is not called.
bool QtTextBox::withTextCursor(const std::function<void(QTextCursor&)>& change)
{
    if (auto* edit = qobject_cast<QTextEdit*>(widget_.data())) {
        QTextCursor cursor = edit->textCursor();
        change(cursor);
        edit->setTextCursor(cursor);
        return true;
    }
    if (auto* edit = qobject_cast<QPlainTextEdit*>(widget_.data())) {
        QTextCursor cursor = edit->textCursor();
        change(cursor);
        edit->setTextCursor(cursor);
        return true;
    }
    return false;
}

// A disabled widget counts as not editable even if it is not read-only. The callers that change
// text ask here first, because changes made from code would go past the read-only flag.
bool QtTextBox::editable() const
{
    if (!widget_ || !widget_->isEnabled())
        return false;
    if (QLineEdit* edit = lineEdit())
        return !edit->isReadOnly();
    if (auto* edit = qobject_cast<QTextEdit*>(widget_.data()))
        return !edit->isReadOnly();
    if (auto* edit = qobject_cast<QPlainTextEdit*>(widget_.data()))
        return !edit->isReadOnly();
    return false;
}

std::optional<QString> QtTextBox::selectedText()
{
    const std::optional<TextSpan> range = selectedRange();
    return range ? string(*range) : std::nullopt;
}

std::optional<TextSpan> QtTextBox::selectedRange()
{
    if (QLineEdit* edit = lineEdit()) {
        // Without a selection selectionStart() is -1, so the caret's position is used, with length
        // 0.
        if (edit->hasSelectedText())
            return TextSpan{edit->selectionStart(), edit->selectionLength()};
        return TextSpan{edit->cursorPosition(), 0};
    }
    std::optional<TextSpan> range;
    withTextCursor([&](QTextCursor& cursor) {
        // selectionStart() is the lower end whichever way the user dragged, so the length is never
        // negative.
        range = TextSpan{cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart()};
    });
    return range;
}

bool QtTextBox::isSelectedTextSettable()
{
    return editable();
}

bool QtTextBox::setSelectedText(const QString& text)
{
    if (!editable())
        return false;
    if (QLineEdit* edit = lineEdit()) {
        edit->insert(text); // replaces the selection, or inserts at the caret
        return true;
    }
    // Inserting at a cursor that has a selection replaces it, and without one adds the text at the
    // caret, as in the line edit.
    return withTextCursor([&](QTextCursor& cursor) { cursor.insertText(text); });
}

bool QtTextBox::setSelectedRange(TextSpan span)
{
    const std::optional<QString> value = currentValue();
    // Checked first, so that a span beyond the text is refused rather than clamped or ignored by
    // the widget. Being read-only does not matter, since only the selection moves.
    if (!value || !span.liesWithin(value->size()))
        return false;
    if (QLineEdit* edit = lineEdit()) {
        if (span.length == 0)
            edit->setCursorPosition(int(span.location));
        else
            edit->setSelection(int(span.location), int(span.length));
        return true;
    }
    return withTextCursor([&](QTextCursor& cursor) {
        // The first call puts anchor and position together, and the second moves the position
        // alone: span 2+3 anchors at 2 and ends at 5, selecting characters 2, 3 and 4. With length
        // 0 both calls land on the same place and leave a caret.
        cursor.setPosition(int(span.location));
        cursor.setPosition(int(span.location + span.length), QTextCursor::KeepAnchor);
    });
}

std::optional<QString> QtTextBox::string(TextSpan span)
{
    const std::optional<QString> value = currentValue();
    if (!value || !span.liesWithin(value->size()))
        return std::nullopt;
    return value->mid(span.location, span.length);
}

// For a line edit this is the real text, not the masked characters it may display. Nothing is
// returned only when the widget is gone; an empty box gives an empty string.
std::optional<QString> QtTextBox::currentValue()
{
    if (QLineEdit* edit = lineEdit())
        return edit->text();
    if (QTextDocument* doc = document())
        return DocumentText::value(*doc);
    return std::nullopt;
}

ElementKey QtTextBox::elementKey() const
{
    return key_;
}

qint32 QtTextBox::pid() const
{
    return qint32(QCoreApplication::applicationPid());
}

AttributeRead QtTextBox::role()
{
    if (lineEdit())
        return AttributeRead::value(QStringLiteral("AXTextField"));
    // Rich and plain text edits are not told apart here; both have a document and report the same
    // role.
    if (document())
        return AttributeRead::value(QStringLiteral("AXTextArea"));
    return AttributeRead::failed();
}

AttributeRead QtTextBox::subrole()
{
    // Echo modes other than Normal, including the one that shows nothing, are reported as secure.
    // A text edit has no echo mode, so its subrole is absent, while a deleted widget makes the
    // read fail.
    if (QLineEdit* edit = lineEdit())
        return edit->echoMode() == QLineEdit::Normal ? AttributeRead::absent()
                                                     : AttributeRead::value(QStringLiteral("AXSecureTextField"));
    return widget_ ? AttributeRead::absent() : AttributeRead::failed();
}

// Counts UTF-16 units, the same units spans use, so a character outside the basic plane counts as
// 2.
std::optional<qint64> QtTextBox::characterCount()
{
    const std::optional<QString> value = currentValue();
    return value ? std::optional<qint64>(value->size()) : std::nullopt;
}

std::optional<bool> QtTextBox::valueSettable()
{
    // A deleted widget gives no answer, as opposed to false for one that is read-only or disabled.
    if (!widget_)
        return std::nullopt;
    return editable();
}

std::optional<AttributedString> QtTextBox::attributedText(TextSpan span)
{
    const std::optional<QString> value = currentValue();
    if (!value || !span.liesWithin(value->size()))
        return std::nullopt;
    AttributedString out{value->mid(span.location, span.length), {}};
    QTextDocument* doc = document();
    if (!doc)
        return out; // a line edit holds no formatting
    const qint64 end = span.location + span.length;
    // Clips each run to the span and makes it relative to the span's start. For span 2+4, a run
    // 0+3 overlaps from 2 to 3 and becomes 0+1, and a run 3+5 overlaps from 3 to 6 and becomes
    // 1+3. Runs outside the span come out with no length and are dropped. The whole document is
    // walked, however short the span.
    for (const AttributedString::Run& run : runsOf(*doc)) {
        const qint64 from = std::max(run.span.location, span.location);
        const qint64 to = std::min(run.span.location + run.span.length, end);
        if (to > from)
            out.runs.append({{from - span.location, to - from}, run.attributes});
    }
    return out;
}

std::optional<QStringList> QtTextBox::labels()
{
    if (!widget_)
        return std::nullopt;
    QStringList out;
    // Skips empty texts, so a widget with no names gives an empty list, while nullopt means that
    // the widget is gone. Equal texts from two sources are both kept.
    const auto add = [&out](const QString& text) {
        if (!text.isEmpty())
            out.append(text);
    };
    add(widget_->accessibleName());
    add(widget_->accessibleDescription());
    if (QLineEdit* edit = lineEdit())
        add(edit->placeholderText());
    else if (auto* edit = qobject_cast<QTextEdit*>(widget_.data()))
        add(edit->placeholderText());
    else if (auto* edit = qobject_cast<QPlainTextEdit*>(widget_.data()))
        add(edit->placeholderText());
    add(widget_->toolTip());
    add(widget_->whatsThis());
    add(widget_->objectName());
    // A visible label names the box when it is the label's buddy.
    for (QLabel* label : widget_->window()->findChildren<QLabel*>())
        if (label->buddy() == widget_)
            add(withoutMnemonic(label->text()));
    return out;
}

// Always false: a line edit that hides its text is told by subrole() instead.
bool QtTextBox::secureInputEnabled()
{
    return false;
}

// Refused covers a deleted, disabled or read-only widget as well as a line edit that ended up with
// a different text.
ValueWrite QtTextBox::setValue(const QString& value)
{
    // In this process: always answered.
    return writeValue(value) ? ValueWrite::taken : ValueWrite::refused;
}

bool QtTextBox::writeValue(const QString& value)
{
    if (!editable())
        return false;
    if (QLineEdit* edit = lineEdit()) {
        // Typed over everything, so the user can undo it; a validator or length limit may still refuse it.
        const int start = edit->selectionStart();
        // Selection and caret are noted before selectAll(), which overwrites them.
        const int length = edit->selectionLength();
        const int caret = edit->cursorPosition();
        edit->selectAll();
        edit->insert(value);
        // insert() reports nothing, so reading the text back is the only way to tell. With a
        // maximum length of 5, writing "abcdefg" leaves "abcde", which differs, and the write
        // counts as refused.
        if (edit->text() == value)
            return true;
        // Without an earlier selection start is -1, so the caret is put back instead.
        if (length > 0)
            edit->setSelection(start, length);
        else
            edit->setCursorPosition(caret);
        return false;
    }
    // The edit block joins removal and insertion into one undo step. Newlines in the value become
    // paragraph breaks, which currentValue() reads as newlines again.
    return withTextCursor([&](QTextCursor& cursor) {
        cursor.beginEditBlock();
        cursor.select(QTextCursor::Document);
        cursor.insertText(value);
        cursor.endEditBlock();
    });
}

FocusCheck QtTextBox::focus()
{
    if (!widget_)
        return FocusCheck::failed;
    // hasFocus() follows the application's focus widget, so moved also covers the case where no
    // widget of this program has the focus.
    return widget_->hasFocus() ? FocusCheck::same : FocusCheck::moved;
}

} // namespace mendra
