#pragma once
#include "practice/PracticeTextView.h"

#include "fix/SelectionReader.h"
#include "fix/TextTarget.h"

#include <memory>

namespace mendra {

// The text target and selection reader of one practice run: the pipeline reads the selection of a practice
// box's text view and writes the fix back into it, the way a typed change goes, so Ctrl+Z takes it back.
// A new target is made for each trigger: its element key, its own identity, names that run. Made with
// std::make_shared (its snapshots hold it). GUI thread only.
class PracticeTarget final : public TextTarget,
                             public SelectionReader,
                             public std::enable_shared_from_this<PracticeTarget> {
public:
    explicit PracticeTarget(QQuickItem* textView);

    const PracticeTextView& view() const { return view_; }

    // The selection counts only while it lies inside the text; a caret is selected text of length 0.
    std::optional<QString> selectedText() override;
    std::optional<TextSpan> selectedRange() override;
    bool isSelectedTextSettable() override;
    bool setSelectedText(const QString& text) override;
    bool setSelectedRange(TextSpan span) override;
    std::optional<QString> string(TextSpan span) override;
    // The whole text; nothing only once the view is gone.
    std::optional<QString> currentValue() override;

    // The selected text with this target and its range, and no other write-back route, so the pipeline writes by
    // target and range and reads the fix back. Nothing for a caret or an empty selection.
    QCoro::Task<SelectionRead> readSelection() override;
    // Whichever application is named: the practice box is this program's own.
    using SelectionReader::readSelection;

private:
    PracticeTextView view_;
};

} // namespace mendra
