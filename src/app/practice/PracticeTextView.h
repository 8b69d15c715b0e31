#pragma once
#include "fix/TextSpan.h"

#include <QPointer>
#include <QQuickItem>
#include <QString>

#include <optional>

class QTextDocument;

namespace mendra {

// The text view of a practice box: a QML TextEdit, reached through its public properties and its text document.
// Positions are QString (UTF-16) positions of the value, in which paragraph breaks read as "\n". Once the item
// is gone every read gives nothing and every change fails. GUI thread only.
class PracticeTextView {
public:
    explicit PracticeTextView(QQuickItem* textEdit = nullptr);

    QQuickItem* item() const { return item_.data(); }
    bool exists() const { return item_ != nullptr; }
    QTextDocument* document() const;

    // The whole text; nothing once the item is gone.
    std::optional<QString> value() const;
    // The selection, a caret as length 0; nothing once the item is gone.
    std::optional<TextSpan> selection() const;
    // False when the span does not lie in the text.
    bool select(TextSpan span);
    bool selectAll();
    // Neither read-only nor disabled.
    bool isEditable() const;
    // Replaces `span` with `text` through the document's cursor, as one step of the undo history, the way a
    // typed change goes: the view announces the change and Ctrl+Z takes it back. False when the span does not
    // lie in the text; the caller checks editability.
    bool replace(TextSpan span, const QString& text);

    // Puts `text` in the view with `lineSpacing` points between lines, and empties the undo history: a fresh
    // start, as when a sample is loaded.
    void load(const QString& text, qreal lineSpacing);

    // The view is the item its window's keyboard focus goes to: it has the focus in every focus scope up to the
    // window's, whether or not the window is active now.
    bool isFirstResponder() const;
    // Makes the view its window's focus item.
    void focus();

private:
    QPointer<QQuickItem> item_;
};

} // namespace mendra
