#pragma once
#include "accessibility/AtspiCaretField.h"
#include "capture/BoxField.h"

namespace mendra {

// The box a clipboard route works on, over the accessibility bus: the element that had the keyboard focus in
// process `pid` when the route began. Its reads are those of the whole-box field over the same element. The
// connection, the tracker and the front application must outlive it. GUI thread only.
class AtspiPasteFocus final : public BoxField {
public:
    AtspiPasteFocus(AtspiConnection& connection, AtspiFocus& focus, const FrontApplication& front,
                    AtspiElement element, qint32 pid);

    // No application in front, or its focused element unreadable: failed. Another application in front, or
    // another element focused: moved.
    FocusCheck focusCheck() override;
    // From the window in front alone: it tells while the application is too busy to answer over the bus.
    FocusCheck appCheck() override;
    bool isSameFocus() override { return focusCheck() == FocusCheck::same; }
    std::optional<QString> value() override { return field_.currentValue(); }
    std::optional<QString> axSelectedText() override { return field_.selectedText(); }
    // At the next insertion its application reports, in whichever of its elements: the box's own events are not
    // always sent from the box (a rich editor's paragraphs send theirs).
    CancelToken nextInsertion() override;
    std::optional<qint32> program() override { return pid() > 0 ? std::optional<qint32>(pid()) : std::nullopt; }

    AttributeRead role() override { return field_.role(); }
    AttributeRead subrole() override { return field_.subrole(); }
    std::optional<QStringList> labels() override { return field_.labels(); }
    bool secureInputEnabled() override { return field_.secureInputEnabled(); }
    std::optional<qint64> characterCount() override { return field_.characterCount(); }
    std::optional<TextSpan> selectedRange() override { return field_.selectedRange(); }
    bool setSelectedRange(TextSpan span) override { return field_.setSelectedRange(span); }
    std::optional<AttributedString> attributedText(TextSpan span) override { return field_.attributedText(span); }

    qint32 pid() const { return field_.pid(); }
    ElementKey elementKey() const { return field_.elementKey(); }
    const AtspiElement& element() const { return field_.element(); }

private:
    AtspiConnection& connection_;
    AtspiFocus& focus_;
    const FrontApplication& front_;
    AtspiCaretField field_;
    ElementId id_;
};

} // namespace mendra
