#pragma once
#include "AtspiTextTarget.h"
#include "capture/CaretField.h"

namespace mendra {

class AtspiFocus;
class FrontApplication;

// A whole text box of another application over the accessibility bus, in the vocabulary of the capture rules:
// a password entry is a secure text field, a one-line entry a text field, a multi-line one a text area; its
// labels hold its name, its description, the names of the labels that name it and its placeholder and
// identifiers. The tracker and the front application must outlive the field. GUI thread only.
class AtspiCaretField final : public CaretField {
public:
    AtspiCaretField(AtspiConnection& connection, AtspiFocus& focus, const FrontApplication& front,
                    AtspiElement element, qint32 pid);

    // TextTarget, over the same box.
    std::optional<QString> selectedText() override { return text_.selectedText(); }
    std::optional<TextSpan> selectedRange() override { return text_.selectedRange(); }
    bool isSelectedTextSettable() override { return text_.isSelectedTextSettable(); }
    bool setSelectedText(const QString& text) override { return text_.setSelectedText(text); }
    bool setSelectedRange(TextSpan span) override { return text_.setSelectedRange(span); }
    std::optional<QString> string(TextSpan span) override { return text_.string(span); }
    std::optional<QString> currentValue() override { return text_.currentValue(); }
    ElementKey elementKey() const override { return text_.elementKey(); }

    qint32 pid() const override { return pid_; }
    AttributeRead role() override;
    AttributeRead subrole() override;
    std::optional<qint64> characterCount() override;
    std::optional<bool> valueSettable() override;
    std::optional<AttributedString> attributedText(TextSpan span) override;
    std::optional<QStringList> labels() override;
    bool secureInputEnabled() override;
    bool setValue(const QString& value) override;
    FocusCheck focus() override;

    const AtspiElement& element() const { return text_.element(); }

private:
    bool usable();

    AtspiConnection& connection_;
    AtspiFocus& focus_;
    const FrontApplication& front_;
    AtspiTextTarget text_;
    qint32 pid_;
};

// The capture rules' attribute names for one run of a toolkit's text attributes: font traits into "AXFont",
// underline, strike-through, raised or lowered text, colours; spelling marks and text direction are left out,
// and so is a background that is the box's own (`defaults`, the box's default attributes: some toolkits repeat
// it on every run); every other attribute is kept under its own name.
QVariantMap caretAttributes(const QVariantMap& toolkitAttributes, const QVariantMap& defaults = {});

} // namespace mendra
