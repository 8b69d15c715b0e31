#pragma once
#include "fix/TextTarget.h"

#include <QStringList>

#include <functional>

namespace mendra::fakes {

// A text box held in memory: a value and a selection, written the way an accessible box is. A template so that
// fakes of protocols refining TextTarget (CaretField) share it.
template <typename Box>
class TextBoxFake : public Box {
public:
    explicit TextBoxFake(QString value = {}, TextSpan selection = {})
        : value(std::move(value)), selection(selection)
    {
    }

    std::optional<QString> selectedText() override { return string(selection); }
    std::optional<TextSpan> selectedRange() override
    {
        if (!readable)
            return std::nullopt;
        return selection;
    }
    bool isSelectedTextSettable() override { return settable; }
    bool setSelectedText(const QString& text) override
    {
        writes.append(text);
        if (!settable || !inside(selection))
            return false;
        if (writesLand) {
            value.replace(selection.location, selection.length, text);
            selection = {selection.location + text.size(), 0};
        }
        return true;
    }
    bool setSelectedRange(TextSpan span) override
    {
        rangeWrites.append(span);
        if (!inside(span))
            return false;
        if (rangeWritesLand)
            selection = span;
        return true;
    }
    std::optional<QString> string(TextSpan span) override
    {
        if (!readable || !inside(span))
            return std::nullopt;
        return value.mid(span.location, span.length);
    }
    std::optional<QString> currentValue() override
    {
        if (!readable)
            return std::nullopt;
        return value;
    }
    ElementKey elementKey() const override { return key ? *key : TextTarget::elementKey(); }

    QString value;
    TextSpan selection;
    bool readable = true;        // false: every read answers nothing
    bool settable = true;        // false: writes of the selected text are refused
    bool writesLand = true;      // false: writes are accepted but leave the value as it was
    void willWrite() override
    {
        ++willWrites;
        if (onWillWrite)
            onWillWrite();
    }

    bool rangeWritesLand = true; // false: selection writes are accepted but leave the selection as it was
    QList<TextSpan> rangeWrites;  // every range passed to setSelectedRange
    int willWrites = 0;           // how often it was told a write comes
    std::function<void()> onWillWrite;
    std::optional<ElementKey> key; // a key of its own in place of the object's identity
    QStringList writes;          // every text passed to setSelectedText, refused or not

protected:
    bool inside(TextSpan span) const
    {
        return span.location >= 0 && span.length >= 0 && span.location + span.length <= value.size();
    }
};

class FakeTextTarget final : public TextBoxFake<TextTarget> {
public:
    using TextBoxFake::TextBoxFake;
};

} // namespace mendra::fakes
