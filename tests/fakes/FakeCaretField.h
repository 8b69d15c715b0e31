#pragma once
#include "capture/CaretField.h"
#include "fakes/FakeTextTarget.h"

#include <functional>

namespace mendra::fakes {

// A whole box held in memory: a plain text area by default, focused, settable, unlabelled, with a caret.
// Fields script how it answers; hooks let a test change it between two reads, as a user would.
class FakeCaretField final : public TextBoxFake<CaretField> {
public:
    using TextBoxFake::TextBoxFake;

    std::optional<TextSpan> selectedRange() override;
    std::optional<QString> currentValue() override;
    qint32 pid() const override { return processId; }
    AttributeRead role() override { return roleRead; }
    AttributeRead subrole() override { return subroleRead; }
    std::optional<qint64> characterCount() override;
    std::optional<bool> valueSettable() override { return valueSettableAnswer; }
    std::optional<AttributedString> attributedText(TextSpan span) override;
    std::optional<QStringList> labels() override { return labelList; }
    bool secureInputEnabled() override { return secureInput; }
    ValueWrite setValue(const QString& text) override;
    FocusCheck focus() override { return focusCheck; }

    qint32 processId = 4242;
    AttributeRead roleRead = AttributeRead::value(QStringLiteral("AXTextArea"));
    AttributeRead subroleRead = AttributeRead::absent();
    std::optional<qint64> countOverride;     // a count of its own in place of the value's length
    bool countReadable = true;
    bool valueReadable = true;
    std::optional<bool> valueSettableAnswer = true;
    QList<AttributedString::Run> runs;       // attributes over the value; none is plain text
    bool attributedReadable = true;
    std::optional<QString> attributedTextOverride; // the attributed read gives this text in place of the value
    std::optional<QStringList> labelList = QStringList();
    bool secureInput = false;
    FocusCheck focusCheck = FocusCheck::same;

    // What the box makes of a set value (by default it keeps it); the answer setValue gives.
    std::function<QString(const QString&)> transformOnSet;
    bool valueWritesLand = true;
    bool acceptsSetValue = true;
    bool answersSetValue = true;   // false: the write goes unanswered (and lands or not, as above)
    bool selectsAllOnSet = false;  // after a landed set, the whole new value is selected
    bool unreadableAfterSet = false;
    QStringList valueWrites;       // every text passed to setValue

    // Called before each selection read with its number (1 for the first), so a test can act in between.
    std::function<void(int)> beforeRangeRead;
    int rangeReads = 0;
};

} // namespace mendra::fakes
