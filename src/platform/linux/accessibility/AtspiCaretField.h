#pragma once
#include "accessibility/AtspiTextTarget.h"
#include "capture/CaretField.h"
#include "capture/IgnoredWrites.h"

#include <memory>

namespace mendra {

class AtspiFocus;
class FrontApplication;

// A whole text box of another application over the accessibility bus, in the vocabulary of the capture rules:
// a password entry is a secure text field, a one-line entry a text field, a multi-line one a text area; its
// labels hold its name, its description, the names of the labels that name it and its placeholder and
// identifiers. Its whole value is settable when it is editable and has text, whether or not it lists the interface
// for editing: some toolkits' bridges take the write all the same, and every write is read back. A write that the
// first read after it shows was kept out is remembered for the program in `ignoredWrites`, when given. The tracker
// and the front application must outlive the field. GUI thread only.
class AtspiCaretField final : public CaretField {
public:
    AtspiCaretField(AtspiConnection& connection, AtspiFocus& focus, const FrontApplication& front,
                    AtspiElement element, qint32 pid, std::shared_ptr<IgnoredWrites> ignoredWrites = nullptr);

    // TextTarget, over the same box.
    std::optional<QString> selectedText() override { return text_.selectedText(); }
    std::optional<TextSpan> selectedRange() override { return text_.selectedRange(); }
    bool isSelectedTextSettable() override { return text_.isSelectedTextSettable(); }
    bool setSelectedText(const QString& text) override { return text_.setSelectedText(text); }
    bool setSelectedRange(TextSpan span) override { return text_.setSelectedRange(span); }
    std::optional<QString> string(TextSpan span) override { return text_.string(span); }
    std::optional<QString> currentValue() override;
    // A write checks the box's formatting again: its runs are asked with the look of the focus checks.
    void willWrite() override { text_.wantRuns(); }
    ElementKey elementKey() const override { return text_.elementKey(); }

    qint32 pid() const override { return pid_; }
    AttributeRead role() override;
    AttributeRead subrole() override;
    std::optional<qint64> characterCount() override;
    std::optional<bool> valueSettable() override;
    std::optional<AttributedString> attributedText(TextSpan span) override;
    std::optional<QStringList> labels() override;
    bool secureInputEnabled() override;
    ValueWrite setValue(const QString& value) override;
    FocusCheck focus() override;

    const AtspiElement& element() const { return text_.element(); }

private:
    bool usable();
    void rememberIgnoredWrite();

    AtspiConnection& connection_;
    AtspiFocus& focus_;
    const FrontApplication& front_;
    AtspiTextTarget text_;
    qint32 pid_;
    std::shared_ptr<IgnoredWrites> ignoredWrites_;
    // The value last read, and around a write: the value read before it and the one written, until the read after.
    std::optional<QString> lastValue_;
    std::optional<QString> beforeWrite_;
    std::optional<QString> written_;
};

// The capture rules' attribute names for one run of a toolkit's text attributes: font traits into "AXFont",
// underline, strike-through, raised or lowered text, colours; spelling marks and text direction are left out,
// and so is a background that is the box's own (`defaults`, the box's default attributes: some toolkits repeat
// it on every run); every other attribute is kept under its own name.
QVariantMap caretAttributes(const QVariantMap& toolkitAttributes, const QVariantMap& defaults = {});

} // namespace mendra
