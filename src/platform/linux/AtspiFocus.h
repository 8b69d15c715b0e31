#pragma once
#include "AtspiElement.h"

#include <QHash>
#include <QSet>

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

    // The focused element and its role when that came with the check that it still has the focus.
    struct Focused {
        AtspiElement element;
        std::optional<int> role;
        // The role read, asked now when it did not come with the check; nothing without an element.
        std::optional<int> readRole() const { return role ? role : element.role(); }
    };
    // The focused element of the application in front; a null element when there is none or it cannot be read.
    AtspiElement focusedElement() { return focused().element; }
    Focused focused();
    // The focused element of process `pid`, whether or not it is in front; a null element when none is found.
    AtspiElement focusedElementOf(qint32 pid) { return focusedOf(pid).element; }
    Focused focusedOf(qint32 pid);
    // The process that serves an element; remembered per application.
    std::optional<qint32> pidOf(const AtspiElement& element);
    // The root accessible of process `pid`'s application; a null element when it has none on the bus.
    AtspiElement applicationOf(qint32 pid);
    // The processes whose applications are on the bus; nothing when the bus cannot be read.
    std::optional<QSet<qint32>> applicationPids();

    // Connects and starts listening for focus events, if not yet done; every read does it too. Called as early as
    // possible, since a focus event sent before it is never seen. False while the bus cannot be reached.
    bool listen() { return ready(); }

    // Called from the focus event callback.
    void noteFocused(AtspiElement element) { lastFocused_ = std::move(element); }

private:
    struct Application {
        AtspiElement root;
        std::optional<qint32> pid;
    };
    // The applications on the bus; nothing when it cannot be read.
    std::optional<QList<Application>> applications();
    bool ready();
    // The last focus event's source judged by what it answered: it, or a deeper focused node under it, while it
    // has the focus.
    std::optional<Focused> fromLastFocused(const AtspiElement& candidate, const AtspiElement::Look& look);
    Focused searchOf(qint32 pid);

    AtspiConnection& connection_;
    const FrontApplication& front_;
    void* listener_ = nullptr; // the libatspi event listener
    quint64 listenedGeneration_ = 0;
    AtspiElement lastFocused_;
    QHash<QString, qint32> pidByBusName_;
};

} // namespace mendra
