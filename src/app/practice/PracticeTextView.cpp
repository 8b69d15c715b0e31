#include "practice/PracticeTextView.h"

#include "practice/DocumentText.h"

#include <QQuickTextDocument>
#include <QQuickWindow>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace mendra {

PracticeTextView::PracticeTextView(QQuickItem* textEdit) : item_(textEdit) {}

QTextDocument* PracticeTextView::document() const
{
    if (!item_)
        return nullptr;
    auto* quickDocument = qobject_cast<QQuickTextDocument*>(item_->property("textDocument").value<QObject*>());
    return quickDocument ? quickDocument->textDocument() : nullptr;
}

std::optional<QString> PracticeTextView::value() const
{
    const QTextDocument* doc = document();
    return doc ? std::optional<QString>(DocumentText::value(*doc)) : std::nullopt;
}

std::optional<TextSpan> PracticeTextView::selection() const
{
    if (!item_)
        return std::nullopt;
    const qint64 start = item_->property("selectionStart").toLongLong();
    const qint64 end = item_->property("selectionEnd").toLongLong();
    return TextSpan{start, end - start};
}

bool PracticeTextView::select(TextSpan span)
{
    const std::optional<QString> text = value();
    if (!text || !span.liesWithin(text->size()))
        return false;
    if (span.length == 0)
        return item_->setProperty("cursorPosition", int(span.location));
    return QMetaObject::invokeMethod(item_, "select", Q_ARG(int, int(span.location)),
                                     Q_ARG(int, int(span.location + span.length)));
}

bool PracticeTextView::selectAll()
{
    const std::optional<QString> text = value();
    return text && select({0, text->size()});
}

bool PracticeTextView::isEditable() const
{
    return item_ && item_->isEnabled() && !item_->property("readOnly").toBool();
}

bool PracticeTextView::replace(TextSpan span, const QString& text)
{
    QTextDocument* doc = document();
    const std::optional<QString> current = value();
    if (!doc || !current || !span.liesWithin(current->size()))
        return false;
    QTextCursor cursor(doc);
    cursor.setPosition(int(span.location));
    cursor.setPosition(int(span.location + span.length), QTextCursor::KeepAnchor);
    cursor.beginEditBlock();
    cursor.insertText(text);
    cursor.endEditBlock();
    return true;
}

void PracticeTextView::load(const QString& text, qreal lineSpacing)
{
    QTextDocument* doc = document();
    if (!doc)
        return;
    // Straight into the document: a TextEdit that is still being built would put its own text property back
    // over it when it completes.
    doc->setPlainText(text);
    // The spacing is part of the fresh start, not an edit the user could undo; switching the history off and on
    // again also empties it.
    doc->setUndoRedoEnabled(false);
    QTextCursor cursor(doc);
    cursor.select(QTextCursor::Document);
    QTextBlockFormat spacing;
    spacing.setLineHeight(lineSpacing, QTextBlockFormat::LineDistanceHeight);
    cursor.mergeBlockFormat(spacing);
    doc->setUndoRedoEnabled(true);
}

bool PracticeTextView::isFirstResponder() const
{
    if (!item_ || !item_->window() || !item_->hasFocus())
        return false;
    // A window that is not active keeps its focus chain: only the window's own root loses the focus.
    const QQuickItem* root = item_->window()->contentItem();
    for (const QQuickItem* scope = item_->parentItem(); scope && scope != root; scope = scope->parentItem())
        if (scope->isFocusScope() && !scope->hasFocus())
            return false;
    return true;
}

void PracticeTextView::focus()
{
    if (item_)
        item_->forceActiveFocus();
}

} // namespace mendra
