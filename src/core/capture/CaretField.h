#pragma once
#include "capture/AttributeRead.h"
#include "capture/AttributedString.h"
#include "capture/FocusCheck.h"
#include "capture/ValueWrite.h"
#include "fix/TextTarget.h"

#include <QStringList>

#include <optional>

namespace mendra {

// A text box read and written as a whole. Every count and span is in UTF-16 code units, whatever unit the
// toolkit underneath counts in. Roles and subroles answer in the vocabulary of the capture rules: "AXTextField"
// (one line), "AXTextArea" (several), subroles "AXSecureTextField" (password entry) and "AXSearchField".
// Held by pointer; GUI thread only.
class CaretField : public TextTarget {
public:
    // The process that owns the box.
    virtual qint32 pid() const = 0;
    virtual AttributeRead role() = 0;
    virtual AttributeRead subrole() = 0;
    // The box's own count of its text; nothing when it cannot be read.
    virtual std::optional<qint64> characterCount() = 0;
    // Whether the whole value can be set; nothing when that cannot be told.
    virtual std::optional<bool> valueSettable() = 0;
    virtual std::optional<AttributedString> attributedText(TextSpan span) = 0;
    // The texts that describe the box (name, description, placeholder, help, identifiers, the text of a label
    // that names it); nothing when any of them failed to read.
    virtual std::optional<QStringList> labels() = 0;
    // Whether the desktop is in secure (password) entry.
    virtual bool secureInputEnabled() = 0;
    // Replaces the whole value.
    virtual ValueWrite setValue(const QString& value) = 0;
    virtual FocusCheck focus() = 0;
};

} // namespace mendra
