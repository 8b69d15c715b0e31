#include "probe/RecordingBoxField.h"

namespace mendra {

RecordingBoxField::RecordingBoxField(std::shared_ptr<BoxField> inner) : inner_(std::move(inner)) {}

bool RecordingBoxField::isSameFocus()
{
    return focusCheck() == FocusCheck::same;
}

FocusCheck RecordingBoxField::focusCheck()
{
    if (lostAs_)
        return *lostAs_;
    const FocusCheck check = inner_->focusCheck();
    if (check != FocusCheck::same) {
        lostAs_ = check;
        focusLost = true;
    }
    return check;
}

std::optional<QString> RecordingBoxField::value()
{
    std::optional<QString> answer = inner_->value();
    if (!firstValue)
        firstValue = answer;
    return answer;
}

std::optional<QString> RecordingBoxField::axSelectedText()
{
    return std::nullopt;
}

AttributeRead RecordingBoxField::role()
{
    return inner_->role();
}

AttributeRead RecordingBoxField::subrole()
{
    return inner_->subrole();
}

std::optional<QStringList> RecordingBoxField::labels()
{
    return inner_->labels();
}

bool RecordingBoxField::secureInputEnabled()
{
    return inner_->secureInputEnabled();
}

std::optional<qint64> RecordingBoxField::characterCount()
{
    return inner_->characterCount();
}

std::optional<AttributedString> RecordingBoxField::attributedText(TextSpan span)
{
    return inner_->attributedText(span);
}

std::optional<TextSpan> RecordingBoxField::selectedRange()
{
    std::optional<TextSpan> answer = inner_->selectedRange();
    if (watchingSelectAll) {
        afterSelectAll.emplace(answer);
        ++rangeReadsAfterSelectAll;
    }
    return answer;
}

bool RecordingBoxField::setSelectedRange(TextSpan span)
{
    watchingSelectAll = false;
    return inner_->setSelectedRange(span);
}

} // namespace mendra
