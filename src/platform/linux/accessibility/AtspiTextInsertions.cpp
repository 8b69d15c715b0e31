/*
 * Lets a caller wait for the next text insertion an application reports, by a token that is
 * cancelled when it happens. next() makes sure a listener is registered and files a token under
 * the application's bus name; the event callback passes the sender's bus name to noteInserted(),
 * which ends that wait. A timer restarted by each successful next() drops the listener after a
 * quiet spell.
 */
#include "accessibility/AtspiTextInsertions.h"

#include "accessibility/AtspiConnection.h"
#include "accessibility/AtspiElement.h"

#include <atspi/atspi.h>

namespace mendra {

namespace {

// Registered for text changes of both kinds; the callback picks out the insertions.
constexpr const char* textChanged = "object:text-changed";

void onTextChanged(AtspiEvent* event, void* data)
{
    // "object:text-changed:insert", with ":system" where the toolkit made the change itself.
    if (event->source && event->type && g_str_has_prefix(event->type, "object:text-changed:insert"))
        static_cast<AtspiTextInsertions*>(data)->noteInserted(
            AtspiElement(GRef<AtspiAccessible>::share(event->source)).id().busName);
    // The callback owns the event, so it is freed on every path, including events that are
    // ignored.
    g_boxed_free(ATSPI_TYPE_EVENT, event);
}

} // namespace

AtspiTextInsertions::AtspiTextInsertions(AtspiConnection& connection) : connection_(connection)
{
    linger_.setSingleShot(true);
    linger_.setInterval(lingerMs);
    QObject::connect(&linger_, &QTimer::timeout, [this] { stop(); });
}

AtspiTextInsertions::~AtspiTextInsertions()
{
    stop();
}

CancelToken AtspiTextInsertions::next(const QString& busName)
{
    if (busName.isEmpty() || !listen())
        return {};
    linger_.start();
    auto wait = waits_.find(busName);
    // Callers waiting on the same application share one token, so a single insertion ends all
    // their waits.
    if (wait == waits_.end())
        wait = waits_.insert(busName, CancelToken());
    return *wait;
}

void AtspiTextInsertions::noteInserted(const QString& busName)
{
    const auto wait = waits_.find(busName);
    if (wait == waits_.end())
        return;
    // Taken out of waits_ before it is cancelled, so a next() made in response gets a fresh token.
    // The turn moves on first too, so whoever is woken no longer takes earlier reads as current.
    CancelToken told = *wait;
    waits_.erase(wait);
    // What was read of the application before this counts as old.
    connection_.turns().next();
    told.cancel();
}

bool AtspiTextInsertions::listen()
{
    if (!connection_.ensureConnected())
        return false;
    if (listener_ && generation_ == connection_.generation())
        return true;
    // A new connection: a listener of an older one no longer receives anything.
    stop();
    auto* listener = atspi_event_listener_new(onTextChanged, this, nullptr);
    MessagingTimeout bound(MessagingTimeout::boxReadMs);
    GErrorSlot error;
    if (!atspi_event_listener_register(listener, textChanged, error.out())) {
        // listener_ stays null, so the next call tries to register again.
        g_object_unref(listener);
        return false;
    }
    listener_ = listener;
    generation_ = connection_.generation();
    return true;
}

void AtspiTextInsertions::stop()
{
    linger_.stop();
    waits_.clear(); // their waits end on their own bounds
    auto* listener = static_cast<AtspiEventListener*>(listener_);
    if (!listener)
        return;
    listener_ = nullptr;
    // Deregistering makes sense only on the connection the listener was registered with; the
    // reference is dropped either way.
    if (connection_.isConnected() && connection_.generation() == generation_) {
        MessagingTimeout bound(MessagingTimeout::boxReadMs);
        GErrorSlot error;
        atspi_event_listener_deregister(listener, textChanged, error.out());
    }
    g_object_unref(listener);
}

} // namespace mendra
