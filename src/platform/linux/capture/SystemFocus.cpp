/*
 * Answers the clipboard routes from the front application and the accessibility focus, pairing the
 * focused box with its selected range.
 */
#include "capture/SystemFocus.h"

#include "accessibility/AtspiConnection.h"
#include "accessibility/AtspiFocus.h"
#include "accessibility/AtspiPasteFocus.h"
#include "session/FrontApplication.h"

#include <QThread>

namespace mendra {

std::optional<qint32> SystemFocus::frontmostPID()
{
    const auto front = front_.current();
    return front ? std::optional<qint32>(front->pid) : std::nullopt;
}

std::pair<std::shared_ptr<PasteFocus>, std::optional<TextSpan>> SystemFocus::focus(qint32 pid)
{
    AtspiElement element = focus_.focusedElementOf(pid);
    if (!element)
        return {nullptr, std::nullopt};
    auto focus = std::make_shared<AtspiPasteFocus>(connection_, focus_, front_, std::move(element), pid);
    // Read before the return, which moves the pointer away.
    const auto range = focus->selectedRange();
    return {std::move(focus), range};
}

void SystemFocus::pause(int ms)
{
    // A negative wait becomes zero; converted to unsigned directly, it would be an enormous sleep.
    // The calling thread is blocked meanwhile.
    QThread::msleep(ulong(qMax(0, ms)));
    // The pause waits for the application to change: what was read before it is old.
    connection_.turns().next();
}

} // namespace mendra
