#pragma once
#include "accessibility/AtspiTextTarget.h"
#include "capture/IgnoredWrites.h"
#include "capture/LiveFocus.h"

namespace mendra {

class AtspiConnection;
class AtspiFocus;
class FrontApplication;

// The focused element of the application in front over the accessibility bus. Its reads are those of a text
// target over the element (so spans are UTF-16 whatever the toolkit counts in, and the selected text is never
// settable in place: a delete and an insert whose length unit differs by toolkit are not trusted); its key is
// the element key of the targets made over it. Its whole boxes remember a write they kept out in `ignoredWrites`.
// The connection, the tracker and the front application must outlive it. GUI thread only.
class AtspiLiveElement final : public LiveElement {
public:
    // `role` is the element's role when it is known already (an AtspiRole); else it is asked when needed.
    AtspiLiveElement(AtspiConnection& connection, AtspiFocus& focus, const FrontApplication& front,
                     AtspiElement element, std::shared_ptr<IgnoredWrites> ignoredWrites = nullptr,
                     std::optional<int> role = std::nullopt);

    std::optional<TextSpan> selectedRange() override { return text_.selectedRange(); }
    bool caretInBoxLongerThan(qint64 limit) override { return text_.caretInBoxLongerThan(limit); }
    bool selectionLongerThan(qint64 limit) override { return text_.selectionLongerThan(limit); }
    // Nothing in a password box, whose text reads as the bullets it shows.
    std::optional<QString> selectedText() override;
    bool isSelectedTextSettable() override { return text_.isSelectedTextSettable(); }
    std::optional<QString> value() override { return text_.currentValue(); }
    std::optional<qint32> pid() override;
    bool isTerminal() override;
    ElementKey key() const override { return text_.elementKey(); }

    std::shared_ptr<CaretField> caretField(qint32 pid) override;
    std::shared_ptr<TextTarget> textTarget() override;

private:
    AtspiConnection& connection_;
    AtspiFocus& focus_;
    const FrontApplication& front_;
    AtspiTextTarget text_;
    std::shared_ptr<IgnoredWrites> ignoredWrites_;
    std::optional<int> role_;
};

// LiveFocus over the accessibility focus tracker.
class AtspiLiveFocus final : public LiveFocus {
public:
    AtspiLiveFocus(AtspiConnection& connection, AtspiFocus& focus, const FrontApplication& front,
                   std::shared_ptr<IgnoredWrites> ignoredWrites = nullptr)
        : connection_(connection), focus_(focus), front_(front), ignoredWrites_(std::move(ignoredWrites))
    {
    }

    std::shared_ptr<LiveElement> focusedElement() override;

private:
    AtspiConnection& connection_;
    AtspiFocus& focus_;
    const FrontApplication& front_;
    std::shared_ptr<IgnoredWrites> ignoredWrites_;
};

} // namespace mendra
