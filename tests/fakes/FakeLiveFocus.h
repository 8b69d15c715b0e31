#pragma once
#include "capture/LiveFocus.h"
#include "fakes/FakeCaretField.h"

#include <vector>

namespace mendra::fakes {

// A focused element held in memory: a selection, its text, a process and a key, with every read counted.
// The whole box it hands out is `field`, a FakeCaretField the test sets up.
class FakeLiveElement final : public LiveElement {
public:
    std::optional<TextSpan> selectedRange() override
    {
        ++reads;
        ++textReads;
        return range;
    }
    std::optional<QString> selectedText() override
    {
        ++reads;
        ++textReads;
        return text;
    }
    bool caretInBoxLongerThan(qint64 limit) override
    {
        ++reads;
        return range && range->length == 0 && count && *count > limit;
    }
    bool selectionLongerThan(qint64 limit) override
    {
        ++reads;
        return range && range->length > limit;
    }
    bool isSelectedTextSettable() override
    {
        ++reads;
        return settable;
    }
    std::optional<QString> value() override
    {
        ++reads;
        ++textReads;
        return boxValue;
    }
    std::optional<qint32> pid() override { return processId; }
    bool isTerminal() override
    {
        ++roleReads;
        return terminal;
    }
    ElementKey key() const override { return elementKey; }

    std::shared_ptr<CaretField> caretField(qint32 owner) override
    {
        fieldPids.push_back(owner);
        return field;
    }
    std::shared_ptr<TextTarget> textTarget() override
    {
        ++textTargets;
        return target;
    }

    std::optional<TextSpan> range;
    std::optional<QString> text;
    std::optional<qint64> count; // the box's own count of its characters
    bool settable = false;
    bool terminal = false;
    std::optional<QString> boxValue;
    std::optional<qint32> processId = 4242;
    ElementKey elementKey = ElementKey::of(QStringLiteral(":1.42/org/a11y/atspi/accessible/7"));
    std::shared_ptr<FakeCaretField> field = std::make_shared<FakeCaretField>();
    std::shared_ptr<FakeTextTarget> target = std::make_shared<FakeTextTarget>();
    std::vector<qint32> fieldPids;
    int textTargets = 0;
    int reads = 0;     // of its text, range, count and settable check
    int roleReads = 0; // of whether it is a terminal
    // The reads that go over the text itself (an offset of the selection is worked out over the text before it).
    int textReads = 0;
};

// Answers with `element` (null: nothing has the focus), counting the calls.
class FakeLiveFocus final : public LiveFocus {
public:
    std::shared_ptr<LiveElement> focusedElement() override
    {
        ++calls;
        return element;
    }

    std::shared_ptr<FakeLiveElement> element;
    int calls = 0;
};

} // namespace mendra::fakes
