/*
 * Tells whether the box a route started on still has the focus, by comparing process first and
 * element identity second. A change of application is thus known before its focused element is
 * asked for.
 */
#include "accessibility/AtspiPasteFocus.h"

#include "accessibility/AtspiConnection.h"
#include "accessibility/AtspiFocus.h"
#include "session/FrontApplication.h"

namespace mendra {

// The element is passed on without a move because id_, declared after field_, is still read from
// it.
AtspiPasteFocus::AtspiPasteFocus(AtspiConnection& connection, AtspiFocus& focus, const FrontApplication& front,
                                 AtspiElement element, qint32 pid)
    : connection_(connection), focus_(focus), front_(front), field_(connection, focus, front, element, pid), id_(element.id())
{
}

FocusCheck AtspiPasteFocus::focusCheck()
{
    const auto front = front_.current();
    if (!front)
        return FocusCheck::failed;
    if (front->pid != field_.pid())
        return FocusCheck::moved;
    const AtspiElement focused = focus_.focusedElementOf(front->pid);
    if (!focused)
        return FocusCheck::failed;
    return focused.id() == id_ ? FocusCheck::same : FocusCheck::moved;
}

FocusCheck AtspiPasteFocus::appCheck()
{
    const auto front = front_.current();
    if (!front)
        return FocusCheck::failed;
    return front->pid == field_.pid() ? FocusCheck::same : FocusCheck::moved;
}

CancelToken AtspiPasteFocus::nextInsertion()
{
    // Keyed by the application's bus name, not by the element.
    return connection_.insertions().next(id_.busName);
}

} // namespace mendra
