#pragma once
#include "capture/CaretField.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QTextCursor;
class QTextDocument;
class QTextEdit;

namespace mendra {

// One of this program's own Qt text widgets (QLineEdit, QTextEdit, QPlainTextEdit) as a text box the capture
// and write-back routes can read and write. Spans are QString (UTF-16) positions; paragraph breaks of a text
// edit read as "\n". A line edit holds no formatting; a text edit reports the formatting of its runs. Once the
// widget is gone every read fails. GUI thread only.
class QtTextBox final : public CaretField {
public:
    explicit QtTextBox(QLineEdit* widget);
    explicit QtTextBox(QTextEdit* widget);
    explicit QtTextBox(QPlainTextEdit* widget);

    std::optional<QString> selectedText() override;
    std::optional<TextSpan> selectedRange() override;
    bool isSelectedTextSettable() override;
    bool setSelectedText(const QString& text) override;
    bool setSelectedRange(TextSpan span) override;
    std::optional<QString> string(TextSpan span) override;
    std::optional<QString> currentValue() override;
    // Equal for every QtTextBox over the same widget.
    ElementKey elementKey() const override;

    qint32 pid() const override;
    AttributeRead role() override;
    AttributeRead subrole() override;
    std::optional<qint64> characterCount() override;
    std::optional<bool> valueSettable() override;
    std::optional<AttributedString> attributedText(TextSpan span) override;
    std::optional<QStringList> labels() override;
    // No desktop-wide secure entry exists here; a password line edit says so through its subrole.
    bool secureInputEnabled() override;
    ValueWrite setValue(const QString& value) override;
    FocusCheck focus() override;

private:
    bool writeValue(const QString& value);
    QLineEdit* lineEdit() const;
    QTextDocument* document() const;
    // The text edit's cursor, through whichever of the two widgets it is.
    bool withTextCursor(const std::function<void(QTextCursor&)>& change);
    bool editable() const;

    QPointer<QWidget> widget_;
    ElementKey key_;
};

} // namespace mendra
