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

// The deepest focused node under `root` (itself included), preferring one with text; a focused node's
// siblings are not searched. The search stops after `limit` nodes or when the messaging timeout has passed.
struct FocusSearch {
    int visited = 0;
    QElapsedTimer clock;

    AtspiElement deepestFocused(const AtspiElement& root)
    {
        clock.start();
        AtspiElement best;
        visit(root, 0, best);
        return best;
    }

    void visit(const AtspiElement& node, int depth, AtspiElement& best)
    {
        if (++visited > searchNodeLimit || depth > searchDepthLimit || clock.elapsed() > MessagingTimeout::boxReadMs)
            return;
        const auto states = node.states();
        if (!states || (depth > 0 && !states->has(ATSPI_STATE_SHOWING)))
            return;
        if (states->has(ATSPI_STATE_FOCUSED) && (!best || node.hasText() || !best.hasText()))
            best = node;
        if (states->has(ATSPI_STATE_MANAGES_DESCENDANTS) && depth > 0)
            return; // tables and lists with thousands of cells
        const auto children = node.children();
        if (!children)
            return;
        for (const AtspiElement& child : *children)
            visit(child, depth + 1, best);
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

AtspiElement AtspiFocus::focusedElement()
{
    if (!ready())
        return {};
    const auto front = front_.current();
    if (!front)
        return {};
    return focusedElementOf(front->pid);
}

AtspiElement AtspiFocus::focusedElementOf(qint32 pid)
{
    if (!ready())
        return {};
    MessagingTimeout bound(MessagingTimeout::boxReadMs);
    // A copy: focus events may arrive during the calls below and replace the member.
    const AtspiElement candidate = lastFocused_;
    if (candidate && pidOf(candidate) == pid) {
        const auto states = candidate.states();
        if (states && states->has(ATSPI_STATE_FOCUSED)) {
            // Some toolkits also mark the window focused; the text box is further down.
            if (candidate.hasText())
                return candidate;
            const AtspiElement deeper = FocusSearch().deepestFocused(candidate);
            return deeper ? deeper : candidate;
        }
    }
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
            return found;
        }
    }
    return {};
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
    for (const AtspiElement& app : *apps) {
        if (pidOf(app) == pid)
            return app;
    }
    return {};
}

} // namespace mendra
