#pragma once
#include "capture/AttributeRead.h"
#include "capture/AttributedString.h"
#include "capture/PasteFocus.h"
#include "fix/TextSpan.h"

#include <QStringList>

#include <optional>

namespace mendra {

// The focused box as the copy route's whole-box read and write see it. Counts and spans are in UTF-16 code
// units; roles and subroles answer in the vocabulary of the capture rules ("AXTextField", "AXTextArea",
// "AXSecureTextField", "AXSearchField"). Held by pointer; GUI thread only.
class BoxField : public PasteFocus {
public:
    virtual AttributeRead role() = 0;
    virtual AttributeRead subrole() = 0;
    // The texts that describe the box; nothing when they cannot be read.
    virtual std::optional<QStringList> labels() = 0;
    virtual bool secureInputEnabled() = 0;
    // The length of the box's text; nothing when it cannot be read.
    virtual std::optional<qint64> characterCount() = 0;
    // The selection, a caret being a span of length 0; nothing when it cannot be read.
    virtual std::optional<TextSpan> selectedRange() = 0;
    // True when the box accepted the new selection.
    virtual bool setSelectedRange(TextSpan span) = 0;
    // The box's text over `span` with the attributes of its runs; nothing when they cannot be read. A box that
    // cannot tell its formatting answers nothing, and every copy with more than text then counts as formatted.
    virtual std::optional<AttributedString> attributedText(TextSpan) { return std::nullopt; }
};

} // namespace mendra
