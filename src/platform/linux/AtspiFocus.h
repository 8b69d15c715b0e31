#pragma once
#include "AtspiElement.h"

#include <QHash>

#include <optional>

namespace mendra {

class AtspiConnection;
class FrontApplication;

// Which accessible has the keyboard focus. The accessibility bus offers no "focused element" call: the
// tracker keeps the source of the last focus event and checks it on use (still focused, and owned by the
// application in front); when it does not hold, it searches the front application's active window for the
// deepest focused node, within a bounded number of nodes. At most one tracker exists at a time (the events
// arrive through libatspi's global dispatch). GUI thread only.
class AtspiFocus {
public:
    AtspiFocus(AtspiConnection& connection, const FrontApplication& front);
    ~AtspiFocus();
    AtspiFocus(const AtspiFocus&) = delete;
    AtspiFocus& operator=(const AtspiFocus&) = delete;

    // The focused element of the application in front; a null element when there is none or it cannot be read.
    AtspiElement focusedElement();
    // The focused element of process `pid`, whether or not it is in front; a null element when none is found.
    AtspiElement focusedElementOf(qint32 pid);
    // The process that serves an element; remembered per application.
    std::optional<qint32> pidOf(const AtspiElement& element);
    // The root accessible of process `pid`'s application; a null element when it has none on the bus.
    AtspiElement applicationOf(qint32 pid);

    // Called from the focus event callback.
    void noteFocused(AtspiElement element) { lastFocused_ = std::move(element); }

private:
    bool ready();

    AtspiConnection& connection_;
    const FrontApplication& front_;
    void* listener_ = nullptr; // the libatspi event listener
    quint64 listenedGeneration_ = 0;
    AtspiElement lastFocused_;
    QHash<QString, qint32> pidByBusName_;
};

} // namespace mendra
