#include "AtspiFocus.h"

#include "AtspiConnection.h"
#include "FrontApplication.h"

#include <QElapsedTimer>

#include <atspi/atspi.h>

namespace mendra {

namespace {

// libatspi keeps its listeners for the life of the process; the one tracker alive receives their events.
AtspiFocus* liveTracker = nullptr;

void onFocusEvent(AtspiEvent* event, void*)
{
    if (liveTracker && event->source && event->detail1 == 1)
        liveTracker->noteFocused(AtspiElement(GRef<AtspiAccessible>::share(event->source)));
    g_boxed_free(ATSPI_TYPE_EVENT, event);
}

constexpr int searchNodeLimit = 2000;
constexpr int searchDepthLimit = 64;

// The deepest focused node under `root` (itself included), preferring one with text, then one on screen; a
// focused node's siblings are not searched. A node hidden in every toolkit's terms (neither SHOWING nor VISIBLE)
// is left out with everything under it: GTK 4 marks the widgets of a shown window VISIBLE but not SHOWING. The
// search stops after `limit` nodes or when the messaging timeout has passed.
struct FocusSearch {
    int visited = 0;
    QElapsedTimer clock;

    struct Found {
        AtspiElement node;
        bool text = false;
        bool showing = false; // it and every node above it up to the root
        bool beats(const Found& other) const
        {
            return !other.node || text > other.text || (text == other.text && showing >= other.showing);
        }
    };

    AtspiElement deepestFocused(const AtspiElement& root)
    {
        clock.start();
        Found best;
        visit(root, 0, true, best);
        return best.node;
    }

    void visit(const AtspiElement& node, int depth, bool showing, Found& best)
    {
        if (++visited > searchNodeLimit || depth > searchDepthLimit || clock.elapsed() > MessagingTimeout::boxReadMs)
            return;
        const auto states = node.states();
        if (!states)
            return;
        if (depth > 0) {
            if (!states->has(ATSPI_STATE_SHOWING) && !states->has(ATSPI_STATE_VISIBLE))
                return;
            showing = showing && states->has(ATSPI_STATE_SHOWING);
        }
        if (states->has(ATSPI_STATE_FOCUSED)) {
            const Found found{node, node.hasText(), showing};
            if (found.beats(best))
                best = found;
        }
        if (states->has(ATSPI_STATE_MANAGES_DESCENDANTS) && depth > 0)
            return; // tables and lists with thousands of cells
        const auto children = node.children();
        if (!children)
            return;
        for (const AtspiElement& child : *children)
            visit(child, depth + 1, showing, best);
    }
};

} // namespace

AtspiFocus::AtspiFocus(AtspiConnection& connection, const FrontApplication& front)
    : connection_(connection), front_(front)
{
    Q_ASSERT_X(!liveTracker, "AtspiFocus", "one focus tracker per process");
    liveTracker = this;
}

AtspiFocus::~AtspiFocus()
{
    liveTracker = nullptr;
    auto* listener = static_cast<AtspiEventListener*>(listener_);
    if (listener && connection_.isConnected() && connection_.generation() == listenedGeneration_) {
        GErrorSlot error;
        atspi_event_listener_deregister(listener, "object:state-changed:focused", error.out());
    }
    if (listener)
        g_object_unref(listener);
}

bool AtspiFocus::ready()
{
    if (!connection_.ensureConnected())
        return false;
    if (listener_ && listenedGeneration_ == connection_.generation())
        return true;
    // A new connection: the listeners of an older one no longer receive anything.
    if (listener_)
        g_object_unref(static_cast<AtspiEventListener*>(listener_));
    lastFocused_ = {};
    pidByBusName_.clear();
    auto* listener = atspi_event_listener_new(onFocusEvent, nullptr, nullptr);
    MessagingTimeout bound(MessagingTimeout::boxReadMs);
    GErrorSlot error;
    atspi_event_listener_register(listener, "object:state-changed:focused", error.out());
    listener_ = listener;
    listenedGeneration_ = connection_.generation();
    return true;
}

std::optional<qint32> AtspiFocus::pidOf(const AtspiElement& element)
{
    const QString busName = element.id().busName;
    if (busName.isEmpty())
        return std::nullopt;
    if (const auto known = pidByBusName_.constFind(busName); known != pidByBusName_.cend())
        return *known;
    const auto pid = element.pid();
    if (pid)
        pidByBusName_.insert(busName, *pid);
    return pid;
}

AtspiFocus::Focused AtspiFocus::focused()
{
    if (!ready())
        return {};
    MessagingTimeout bound(MessagingTimeout::boxReadMs);
    // A copy: focus events may arrive during the calls below and replace the member.
    const AtspiElement candidate = lastFocused_;
    // The candidate is asked while the front application is looked up on the X server.
    std::optional<AppIdentity> front;
    const auto lookUpFront = [this, &front] { front = front_.current(); };
    const AtspiElement::Look look = candidate ? candidate.look(AtspiElement::lookStates | AtspiElement::lookRole,
                                                               lookUpFront)
                                              : AtspiElement::Look{};
    if (!candidate)
        lookUpFront();
    if (!front)
        return {};
    if (candidate && pidOf(candidate) == front->pid) {
        if (auto found = fromLastFocused(candidate, look))
            return *found;
    }
    return searchOf(front->pid);
}

AtspiFocus::Focused AtspiFocus::focusedOf(qint32 pid)
{
    if (!ready())
        return {};
    MessagingTimeout bound(MessagingTimeout::boxReadMs);
    const AtspiElement candidate = lastFocused_;
    if (candidate && pidOf(candidate) == pid) {
        if (auto found = fromLastFocused(candidate, candidate.look(AtspiElement::lookStates | AtspiElement::lookRole)))
            return *found;
    }
    return searchOf(pid);
}

std::optional<AtspiFocus::Focused> AtspiFocus::fromLastFocused(const AtspiElement& candidate,
                                                               const AtspiElement::Look& look)
{
    if (!look.states || !look.states->has(ATSPI_STATE_FOCUSED))
        return std::nullopt;
    // Some toolkits also mark the window focused; the text box is further down.
    if (candidate.hasText())
        return Focused{candidate, look.role};
    const AtspiElement deeper = FocusSearch().deepestFocused(candidate);
    return deeper ? Focused{deeper, std::nullopt} : Focused{candidate, look.role};
}

AtspiFocus::Focused AtspiFocus::searchOf(qint32 pid)
{
    const AtspiElement app = applicationOf(pid);
    if (!app)
        return {};
    const auto windows = app.children();
    if (!windows)
        return {};
    FocusSearch search;
    for (const AtspiElement& window : *windows) {
        const auto states = window.states();
        if (!states || !states->has(ATSPI_STATE_ACTIVE))
            continue;
        if (AtspiElement found = search.deepestFocused(window)) {
            lastFocused_ = found;
            return {found, std::nullopt};
        }
    }
    return {};
}

std::optional<QList<AtspiFocus::Application>> AtspiFocus::applications()
{
    if (!ready())
        return std::nullopt;
    MessagingTimeout bound(MessagingTimeout::boxReadMs);
    const AtspiElement desktop(GRef<AtspiAccessible>::adopt(atspi_get_desktop(0)));
    const auto apps = desktop.children();
    if (!apps)
        return std::nullopt;
    QList<Application> found;
    for (const AtspiElement& app : *apps)
        found.append({app, pidOf(app)});
    return found;
}

AtspiElement AtspiFocus::applicationOf(qint32 pid)
{
    if (!ready())
        return {};
    MessagingTimeout bound(MessagingTimeout::boxReadMs);
    const AtspiElement desktop(GRef<AtspiAccessible>::adopt(atspi_get_desktop(0)));
    const auto apps = desktop.children();
    if (!apps)
        return {};
    // On the fix's road: ask each application's process only until the one sought is found.
    for (const AtspiElement& app : *apps) {
        if (pidOf(app) == pid)
            return app;
    }
    return {};
}

std::optional<QSet<qint32>> AtspiFocus::applicationPids()
{
    const auto apps = applications();
    if (!apps)
        return std::nullopt;
    QSet<qint32> pids;
    for (const Application& app : *apps)
        if (app.pid)
            pids.insert(*app.pid);
    return pids;
}

} // namespace mendra
