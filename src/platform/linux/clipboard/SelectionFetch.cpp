#include "clipboard/SelectionFetch.h"

#include "clipboard/XcbConnection.h"

namespace mendra {

namespace {

constexpr int ringSize = 8;

} // namespace

SelectionFetch::SelectionFetch(XcbConnection& connection, xcb_atom_t selection)
    : connection_(connection), selection_(selection)
{
    for (int i = 0; i < ringSize; ++i)
        ring_.append(connection_.atom(QStringLiteral("_MENDRA_SELECTION_%1").arg(i)));
}

QDeadlineTimer SelectionFetch::stepDeadline(int stepMs, QDeadlineTimer total) const
{
    const QDeadlineTimer step(stepMs);
    return step.deadlineNSecs() < total.deadlineNSecs() ? step : total;
}

std::optional<SelectionFetch::Answer> SelectionFetch::fetch(xcb_atom_t target, xcb_timestamp_t time, int stepMs,
                                                            QDeadlineTimer total)
{
    xcb_connection_t* c = connection_.get();
    const xcb_atom_t property = ring_[next_];
    next_ = (next_ + 1) % ring_.size();
    xcb_delete_property(c, connection_.window(), property);
    xcb_convert_selection(c, connection_.window(), selection_, target, property, time);
    pending_ = Pending{target, property, time};
    struct Done {
        std::optional<Pending>& pending;
        ~Done() { pending.reset(); }
    } done{pending_};

    if (!connection_.waitUntil([this] { return pending_->answeredIn.has_value(); }, stepDeadline(stepMs, total)))
        return std::nullopt;
    if (*pending_->answeredIn == XCB_NONE)
        return std::nullopt; // refused
    auto answer = take(property);
    pending_->newValues = 0; // only increments written after this read count
    if (!answer || answer->type != connection_.atom(QStringLiteral("INCR")))
        return answer;

    // The read above deleted the property, which asks the owner for the first increment.
    Answer whole;
    for (;;) {
        if (!connection_.waitUntil([this] { return pending_->newValues > 0; }, stepDeadline(stepMs, total)))
            return std::nullopt;
        pending_->newValues = 0;
        auto increment = take(property);
        if (!increment)
            return std::nullopt;
        if (increment->data.isEmpty())
            return whole;
        whole.type = increment->type;
        whole.format = increment->format;
        whole.data += increment->data;
    }
}

std::optional<SelectionFetch::Answer> SelectionFetch::take(xcb_atom_t property)
{
    xcb_connection_t* c = connection_.get();
    Answer answer;
    quint32 offset = 0; // in 32-bit units
    for (;;) {
        // Deleted with the last part read.
        auto reply = xcbReply(xcb_get_property_reply(
            c, xcb_get_property(c, 1, connection_.window(), property, XCB_GET_PROPERTY_TYPE_ANY, offset, 0x1fffffff),
            nullptr));
        if (!reply || reply->type == XCB_NONE)
            return std::nullopt;
        const int length = xcb_get_property_value_length(reply.get());
        answer.type = reply->type;
        answer.format = reply->format;
        answer.data.append(static_cast<const char*>(xcb_get_property_value(reply.get())), length);
        if (reply->bytes_after == 0)
            return answer;
        if (length % 4 != 0)
            return std::nullopt;
        offset += quint32(length / 4);
    }
}

void SelectionFetch::notified(const xcb_selection_notify_event_t& event)
{
    if (!pending_ || pending_->answeredIn || event.requestor != connection_.window() || event.selection != selection_
        || event.target != pending_->target)
        return;
    // Owners echo the request's time; some send the current time instead.
    if (event.time != pending_->time && event.time != XCB_CURRENT_TIME)
        return;
    if (event.property != XCB_NONE && event.property != pending_->property)
        return; // the answer to an earlier request
    pending_->answeredIn = event.property;
}

void SelectionFetch::propertyChanged(const xcb_property_notify_event_t& event)
{
    if (pending_ && event.window == connection_.window() && event.atom == pending_->property
        && event.state == XCB_PROPERTY_NEW_VALUE)
        ++pending_->newValues;
}

} // namespace mendra
