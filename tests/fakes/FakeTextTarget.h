#pragma once
#include "fix/TextTarget.h"

#include <QStringList>

namespace mendra::fakes {

// A text box held in memory: a value and a selection, written the way an accessible box is.
class FakeTextTarget final : public TextTarget {
public:
    explicit FakeTextTarget(QString value = {}, TextSpan selection = {})
        : value(std::move(value)), selection(selection)
    {
    }

    std::optional<QString> selectedText() override;
    std::optional<TextSpan> selectedRange() override;
    bool isSelectedTextSettable() override { return settable; }
    bool setSelectedText(const QString& text) override;
    bool setSelectedRange(TextSpan span) override;
    std::optional<QString> string(TextSpan span) override;
    std::optional<QString> currentValue() override;
    ElementKey elementKey() const override { return key ? *key : TextTarget::elementKey(); }

    QString value;
    TextSpan selection;
    bool readable = true;     // false: every read answers nothing
    bool settable = true;     // false: writes of the selected text are refused
    bool writesLand = true;   // false: writes are accepted but leave the value as it was
    std::optional<ElementKey> key; // a key of its own in place of the object's identity
    QStringList writes;       // every text passed to setSelectedText, refused or not
};

} // namespace mendra::fakes
