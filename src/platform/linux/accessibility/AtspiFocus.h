#pragma once
#include "accessibility/AtspiElement.h"
#include "session/EventTurns.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>

#include <optional>

namespace mendra {

class AtspiConnection;
class FrontApplication;

// Which accessible has the keyboard focus. The accessibility bus offers no "focused element" call, and many
// toolkits mark several nodes of a window FOCUSED at once (its tabs, fillers, list cells, status-bar buttons, a
// document beside its paragraph). The text box is the focused node that is editable and has text: the tracker
// keeps the sources of the last focus events and takes the most recent one that is still such a box in the
// application asked about; failing that it searches that application's active window for one, the most recently
// focused first, then the deepest, node by node in a walk whose cost to the application is bounded (AtspiTreeWalk):
// never below a node that manages its descendants nor one with more children than a walk may read, so a cell of a
// sheet or a row of a long list is known by its focus event alone. (The Collection interface would answer in one
// call, but its bridges walk every descendant for it, a sheet's rows x columns cells too.) Where no focused node is
// a box, the most recent focus event source still focused wins, else the focused node with text, then one on
// screen, then the deepest; that answer stands until the next focus event, while what it found stays focused, for
// a second at most: the several reads of one fix search once. At most one tracker exists at a time (the events
// arrive through libatspi's global dispatch). This process's own boxes are never asked about: its toolkit
// answers the bus on this very thread, which would be waiting. GUI thread only.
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
    // The root accessible of process `pid`'s application; a null element when it has none on the bus or it is this
    // process.
    AtspiElement applicationOf(qint32 pid);
    // The processes whose applications are on the bus; nothing when the bus cannot be read.
    std::optional<QSet<qint32>> applicationPids();

    // Connects and starts listening for focus events, if not yet done; every read does it too. Called as early as
    // possible, since a focus event sent before it is never seen. False while the bus cannot be reached.
    bool listen() { return ready(); }

    // Called from the focus event callback: `element` is now the most recently focused.
    void noteFocused(AtspiElement element);

    // How many focus event sources are kept, the most recent first.
    static constexpr int recentLimit = 8;

private:
    struct Application {
        AtspiElement root;
        std::optional<qint32> pid;
    };
    // The applications on the bus; nothing when it cannot be read.
    std::optional<QList<Application>> applications();
    bool ready();
    Focused lookUp();
    Focused lookUpOf(qint32 pid);
    // The focused element of process `pid` among the recent sources, whose first was asked already (`firstLook`).
    Focused find(qint32 pid, const QList<AtspiElement>& recent, const AtspiElement::Look& firstLook);
    // A search of process `pid`'s active windows; `latestFocused` is the most recent source still focused.
    Focused search(qint32 pid, const QList<AtspiElement>& recent, const std::optional<Focused>& latestFocused);

    AtspiConnection& connection_;
    const FrontApplication& front_;
    const qint32 ownPid_;
    void* listener_ = nullptr; // the libatspi event listener
    void* textListener_ = nullptr; // of carets moved and selections made
    quint64 listenedGeneration_ = 0;
    QList<AtspiElement> recent_; // focus event sources, the most recent first
    // The last search that found no text box.
    struct Miss {
        qint32 pid = 0;
        Focused found;
        QElapsedTimer age;
    };
    std::optional<Miss> miss_;
    QHash<QString, qint32> pidByBusName_;
    // This turn's answers: of the application in front, and of the process asked last.
    TurnCache<Focused> focused_;
    TurnCache<std::pair<qint32, Focused>> focusedOf_;
};

} // namespace mendra
