#include "accessibility/AtspiFocus.h"

#include "accessibility/AtspiConnection.h"
#include "accessibility/AtspiTreeWalk.h"
#include "session/FrontApplication.h"

#include <QCoreApplication>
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

// A caret moved or a selection made names its box as a focus event would. A box below a node that manages its
// descendants (a word processor's paragraph) is not walked to; where its focus event came before we listened,
// these name it. Whether it still has the focus is checked as for any recent source.
void onTextEvent(AtspiEvent* event, void*)
{
    if (liveTracker && event->source)
        liveTracker->noteFocused(AtspiElement(GRef<AtspiAccessible>::share(event->source)));
    g_boxed_free(ATSPI_TYPE_EVENT, event);
}

constexpr const char* textEvents[] = {"object:text-caret-moved", "object:text-selection-changed"};

// A search asks node after node, and a busy toolkit answers slowly: under load, reaching a GTK 4 editor's box a
// hundred nodes down took longer than one call's timeout, and a LibreOffice window, walked node by node past its
// toolbars, more than 1.5 s. Waiting beats telling the user to select text. What the walk costs the program is
// bounded by its nodes; the time only bounds our own wait.
const AtspiWalkLimits searchLimits{.nodes = 2000, .depth = 64, .ms = 3000};
// The applications on the bus: the registry answers their list, and more than this many is no desktop we know.
constexpr qint64 applicationLimit = 512;
// How long a search that found no box stands while no focus event arrives and what it found stays focused: one
// fix asks for the focus several times.
constexpr int missReuseMs = 1000;

// A text box as the focus rules see one: a node that is editable and has text.
bool isBox(bool hasText, const AtspiStates& states)
{
    return hasText && states.has(ATSPI_STATE_EDITABLE);
}

// Where `node` stands among the recent focus event sources: 0 for the most recent, past the end for none.
qsizetype recency(const AtspiElement& node, const QList<ElementId>& recent)
{
    const qsizetype at = recent.indexOf(node.id());
    return at < 0 ? recent.size() : at;
}

// The focused nodes under `root` (itself included): the best text box (the most recently focused, then the
// deepest) and, for when none is one, the best of any kind (one with text, then one on screen, then the deepest).
// A node hidden in every toolkit's terms (neither SHOWING nor VISIBLE) is left out with everything under it: GTK 4
// marks the widgets of a shown window VISIBLE but not SHOWING. One bounded walk (AtspiTreeWalk) over every root
// searched: nothing below a node that manages its descendants, whose focused cell or row the focus events tell.
struct FocusSearch {
    explicit FocusSearch(QList<ElementId> recent = {}) : recent(std::move(recent)) {}

    struct Found {
        AtspiElement node;
        int depth = 0;
        bool text = false;
        bool showing = false; // it and every node above it up to the root
        qsizetype recency = 0;
    };

    const QList<ElementId> recent;
    // The carry: whether every node above is showing.
    AtspiTreeWalk<AtspiElement, bool> walk{searchLimits};
    Found box;
    Found any;

    void search(const AtspiElement& root)
    {
        walk.walk(root, true, [this](const AtspiElement& node, int depth, const AtspiElement::Look& look,
                                     bool& showing) {
            const AtspiStates& states = *look.states;
            if (depth > 0) {
                if (!states.has(ATSPI_STATE_SHOWING) && !states.has(ATSPI_STATE_VISIBLE))
                    return AtspiTreeWalk<AtspiElement, bool>::Next::over;
                showing = showing && states.has(ATSPI_STATE_SHOWING);
            }
            if (states.has(ATSPI_STATE_FOCUSED))
                consider({node, depth, node.hasText(), showing, recency(node, recent)}, states);
            return AtspiTreeWalk<AtspiElement, bool>::Next::below;
        });
    }

    void consider(const Found& found, const AtspiStates& states)
    {
        if (isBox(found.text, states)) {
            if (!box.node || found.recency < box.recency || (found.recency == box.recency && found.depth > box.depth))
                box = found;
        }
        if (!any.node || found.text > any.text || (found.text == any.text && found.showing >= any.showing))
            any = found;
    }
};

} // namespace

AtspiFocus::AtspiFocus(AtspiConnection& connection, const FrontApplication& front)
    : connection_(connection), front_(front), ownPid_(qint32(QCoreApplication::applicationPid()))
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
        if (auto* text = static_cast<AtspiEventListener*>(textListener_))
            for (const char* name : textEvents)
                atspi_event_listener_deregister(text, name, error.out());
    }
    if (listener)
        g_object_unref(listener);
    if (textListener_)
        g_object_unref(static_cast<AtspiEventListener*>(textListener_));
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
    if (textListener_)
        g_object_unref(static_cast<AtspiEventListener*>(textListener_));
    recent_.clear();
    miss_.reset();
    pidByBusName_.clear();
    focused_.clear();
    focusedOf_.clear();
    auto* listener = atspi_event_listener_new(onFocusEvent, nullptr, nullptr);
    MessagingTimeout bound(MessagingTimeout::boxReadMs);
    GErrorSlot error;
    atspi_event_listener_register(listener, "object:state-changed:focused", error.out());
    auto* text = atspi_event_listener_new(onTextEvent, nullptr, nullptr);
    for (const char* name : textEvents)
        atspi_event_listener_register(text, name, error.out());
    textListener_ = text;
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

void AtspiFocus::noteFocused(AtspiElement element)
{
    miss_.reset();
    focused_.clear();
    focusedOf_.clear();
    const ElementId id = element.id();
    recent_.removeIf([&id](const AtspiElement& known) { return known.id() == id; });
    recent_.prepend(std::move(element));
    if (recent_.size() > recentLimit)
        recent_.resize(recentLimit);
}

AtspiFocus::Focused AtspiFocus::focused()
{
    if (!ready())
        return {};
    return focused_.get(&connection_.turns(), [this] { return lookUp(); });
}

AtspiFocus::Focused AtspiFocus::lookUp()
{
    MessagingTimeout bound(MessagingTimeout::boxReadMs);
    // A copy: focus events may arrive during the calls below and change the member.
    const QList<AtspiElement> recent = recent_;
    // The most recent source is looked at as the box reads of this turn look at it: one call serves both. The
    // application in front is read from the X server while the box's application answers.
    std::optional<AppIdentity> front;
    const auto readFront = [this, &front] { front = front_.current(); };
    AtspiElement::Look look;
    if (!recent.isEmpty() && pidOf(recent.first()) != ownPid_)
        look = connection_.looks().roleAndStates(recent.first(), readFront);
    else
        readFront();
    if (!front)
        return {};
    return find(front->pid, recent, look);
}

AtspiFocus::Focused AtspiFocus::focusedOf(qint32 pid)
{
    if (!ready())
        return {};
    const auto lookUp = [this, pid] { return std::pair(pid, lookUpOf(pid)); };
    // One process is remembered: another one asked in the same turn is looked up afresh.
    if (focusedOf_.get(&connection_.turns(), lookUp).first != pid)
        focusedOf_.clear();
    return focusedOf_.get(&connection_.turns(), lookUp).second;
}

AtspiFocus::Focused AtspiFocus::lookUpOf(qint32 pid)
{
    if (pid == ownPid_)
        return {};
    MessagingTimeout bound(MessagingTimeout::boxReadMs);
    const QList<AtspiElement> recent = recent_;
    AtspiElement::Look look;
    if (!recent.isEmpty() && pidOf(recent.first()) == pid)
        look = connection_.looks().roleAndStates(recent.first());
    return find(pid, recent, look);
}

AtspiFocus::Focused AtspiFocus::find(qint32 pid, const QList<AtspiElement>& recent,
                                     const AtspiElement::Look& firstLook)
{
    if (pid == ownPid_)
        return {};
    // The most recent source that is still focused, whatever it is, for when no box is.
    std::optional<Focused> latestFocused;
    for (qsizetype i = 0; i < recent.size(); ++i) {
        const AtspiElement& candidate = recent[i];
        if (pidOf(candidate) != pid)
            continue;
        const AtspiElement::Look look = i == 0 ? firstLook : connection_.looks().roleAndStates(candidate);
        if (!look.states || !look.states->has(ATSPI_STATE_FOCUSED))
            continue;
        if (isBox(candidate.hasText(), *look.states))
            return {candidate, look.role};
        if (!latestFocused)
            latestFocused = Focused{candidate, look.role};
    }

    if (miss_ && miss_->pid == pid && !miss_->age.hasExpired(missReuseMs)) {
        const AtspiElement& before = miss_->found.element;
        const auto states = before ? before.states() : std::nullopt;
        if (!before || (states && states->has(ATSPI_STATE_FOCUSED)))
            return miss_->found;
    }
    return search(pid, recent, latestFocused);
}

AtspiFocus::Focused AtspiFocus::search(qint32 pid, const QList<AtspiElement>& recent,
                                       const std::optional<Focused>& latestFocused)
{
    QList<ElementId> recentIds;
    for (const AtspiElement& element : recent)
        recentIds.append(element.id());
    FocusSearch search(recentIds);
    const AtspiElement app = applicationOf(pid);
    if (const auto windows = app ? app.children(AtspiWalkLimits::childLimit) : std::nullopt) {
        for (const AtspiElement& window : *windows) {
            const auto states = window.states();
            if (states && states->has(ATSPI_STATE_ACTIVE))
                search.search(window);
        }
    }
    if (search.box.node) {
        noteFocused(search.box.node);
        return {search.box.node, std::nullopt};
    }

    // No focused node is a text box. Some toolkits mark the window focused and the node further down.
    Focused found;
    if (latestFocused) {
        found = *latestFocused;
        if (!latestFocused->element.hasText()) {
            FocusSearch under;
            under.search(latestFocused->element);
            if (under.any.node)
                found = {under.any.node, std::nullopt};
        }
    } else if (search.any.node) {
        noteFocused(search.any.node);
        found = {search.any.node, std::nullopt};
    }
    miss_ = Miss{pid, found, {}};
    miss_->age.start();
    return found;
}

std::optional<QList<AtspiFocus::Application>> AtspiFocus::applications()
{
    if (!ready())
        return std::nullopt;
    MessagingTimeout bound(MessagingTimeout::boxReadMs);
    const AtspiElement desktop(GRef<AtspiAccessible>::adopt(atspi_get_desktop(0)));
    const auto apps = desktop.children(applicationLimit);
    if (!apps)
        return std::nullopt;
    QList<Application> found;
    for (const AtspiElement& app : *apps)
        found.append({app, pidOf(app)});
    return found;
}

AtspiElement AtspiFocus::applicationOf(qint32 pid)
{
    if (pid == ownPid_ || !ready())
        return {};
    MessagingTimeout bound(MessagingTimeout::boxReadMs);
    const AtspiElement desktop(GRef<AtspiAccessible>::adopt(atspi_get_desktop(0)));
    const auto apps = desktop.children(applicationLimit);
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
