#pragma once
#include <QString>

#include <array>
#include <optional>

namespace mendra {

// Why a selection reader refused. The probe report names these cases, in this order.
enum class SelectionReadError {
    cannotVerifySelection,  // cannot tell whether the text really is the selection
    cannotReadField,        // the box cannot be read
    selectionChanged,       // the selection changed while it was being read
    formattedField,         // the box holds formatting that a whole-box write would lose
    sensitiveField,         // the box is secure, or looks like a password or code field
    fieldTooLong,           // the whole box is longer than the reader's limit
    clipboardChanged,       // the clipboard changed during a copy capture
    clipboardRestoreFailed, // the user's clipboard could not be put back
    clipboardNotSaveable,   // the clipboard holds something that cannot be saved and put back
    focusMoved,             // the focus moved to another box during the read
    stillSelected,          // the text stayed selected after a whole-box read
    selectionTooLong,       // the selection's ends lie further apart than any text that may be sent
};

inline constexpr std::array<SelectionReadError, 12> allSelectionReadErrors = {
    SelectionReadError::cannotVerifySelection, SelectionReadError::cannotReadField,
    SelectionReadError::selectionChanged,      SelectionReadError::formattedField,
    SelectionReadError::sensitiveField,        SelectionReadError::fieldTooLong,
    SelectionReadError::clipboardChanged,      SelectionReadError::clipboardRestoreFailed,
    SelectionReadError::clipboardNotSaveable,  SelectionReadError::focusMoved,
    SelectionReadError::stillSelected,         SelectionReadError::selectionTooLong,
};

QString caseName(SelectionReadError error);

// What a read failed with: one of the refusals above, the desktop's report that accessibility is off (kept apart
// so that callers can tell it from other errors), or another error known only by its description.
class SelectionReadFailure {
public:
    enum class Kind { refusal, accessibilityPermissionMissing, other };

    SelectionReadFailure(SelectionReadError error) : kind_(Kind::refusal), error_(error) {}
    static SelectionReadFailure other(QString description)
    {
        return SelectionReadFailure(Kind::other, std::move(description));
    }
    static SelectionReadFailure accessibilityPermissionMissing(QString description)
    {
        return SelectionReadFailure(Kind::accessibilityPermissionMissing, std::move(description));
    }

    Kind kind() const { return kind_; }
    // The refusal, or nothing for another error.
    std::optional<SelectionReadError> readError() const { return error_; }
    // The refusal's case name, or the other error's description.
    QString description() const { return error_ ? caseName(*error_) : description_; }

    bool operator==(const SelectionReadFailure&) const = default;

private:
    SelectionReadFailure(Kind kind, QString description) : kind_(kind), description_(std::move(description)) {}
    Kind kind_;
    std::optional<SelectionReadError> error_;
    QString description_;
};

} // namespace mendra
