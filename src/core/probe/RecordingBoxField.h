#pragma once
#include "capture/BoxField.h"

#include <memory>
#include <optional>

namespace mendra {

// The box of one probe run: passes reads on, never reads the selected text, and records what the capture did:
// the first value it read, the ranges read while a Select All was being watched, and the first focus check that
// was not `same`, which it keeps answering for the rest of the run even if the focus comes back.
class RecordingBoxField final : public BoxField {
public:
    explicit RecordingBoxField(std::shared_ptr<BoxField> inner);

    bool isSameFocus() override;
    FocusCheck focusCheck() override;
    std::optional<QString> value() override;
    std::optional<QString> axSelectedText() override;
    AttributeRead role() override;
    AttributeRead subrole() override;
    std::optional<QStringList> labels() override;
    bool secureInputEnabled() override;
    std::optional<qint64> characterCount() override;
    std::optional<TextSpan> selectedRange() override;
    bool setSelectedRange(TextSpan span) override;
    std::optional<AttributedString> attributedText(TextSpan span) override;

    bool focusLost = false;
    std::optional<QString> firstValue;
    // The last range read while watching: absent when none was read, an absent inner value when it was unreadable.
    std::optional<std::optional<TextSpan>> afterSelectAll;
    qint64 rangeReadsAfterSelectAll = 0;
    // From a posted Select All to the next posted Copy or right arrow, or the next set of the selected range.
    bool watchingSelectAll = false;

private:
    std::shared_ptr<BoxField> inner_;
    std::optional<FocusCheck> lostAs_;
};

} // namespace mendra
