/*
 * Wraps the element that the focus tracker reports as focused and answers questions about it. Text
 * reads go to the text target held inside the element, while process and role are asked of the
 * tracker and the accessible. The caret fields and text targets handed out work on that same
 * element, and elements made by one AtspiLiveFocus share its ignoredWrites_.
 */
#include "accessibility/AtspiLiveFocus.h"

#include "accessibility/AtspiCaretField.h"
#include "accessibility/AtspiConnection.h"
#include "accessibility/AtspiFocus.h"

#include <atspi/atspi.h>

namespace mendra {

AtspiLiveElement::AtspiLiveElement(AtspiConnection& connection, AtspiFocus& focus, const FrontApplication& front,
                                   AtspiElement element, std::shared_ptr<IgnoredWrites> ignoredWrites,
                                   std::optional<int> role)
    : connection_(connection), focus_(focus), front_(front), text_(connection, std::move(element)),
      ignoredWrites_(std::move(ignoredWrites)), role_(role)
{
}

std::optional<QString> AtspiLiveElement::selectedText()
{
    if (!connection_.ensureConnected())
        return std::nullopt;
    return text_.selectedTextOutsidePassword();
}

std::optional<qint32> AtspiLiveElement::pid()
{
    if (!connection_.ensureConnected())
        return std::nullopt;
    MessagingTimeout bound(MessagingTimeout::boxReadMs);
    return focus_.pidOf(text_.element());
}

bool AtspiLiveElement::isTerminal()
{
    // The role is asked at most once when the read succeeds. A failed read leaves role_ empty,
    // which compares unequal to the terminal role, so the answer is false and the next call asks
    // again.
    if (!role_) {
        if (!connection_.ensureConnected())
            return false;
        MessagingTimeout bound(MessagingTimeout::boxReadMs);
        role_ = text_.element().role();
    }
    return role_ == ATSPI_ROLE_TERMINAL;
}

std::shared_ptr<CaretField> AtspiLiveElement::caretField(qint32 pid)
{
    return std::make_shared<AtspiCaretField>(connection_, focus_, front_, text_.element(), pid, ignoredWrites_);
}

std::shared_ptr<TextTarget> AtspiLiveElement::textTarget()
{
    return std::make_shared<AtspiTextTarget>(connection_, text_.element());
}

std::shared_ptr<LiveElement> AtspiLiveFocus::focusedElement()
{
    AtspiFocus::Focused focused = focus_.focused();
    if (!focused.element)
        return nullptr;
    // The role the tracker read goes along, which spares isTerminal() an exchange.
    return std::make_shared<AtspiLiveElement>(connection_, focus_, front_, std::move(focused.element), ignoredWrites_,
                                              focused.role);
}

} // namespace mendra
