/*
 * Sends a batch of conversion requests to a selection's owner, then alternates between waiting for
 * events and reading what they announce. The events reach notified() and propertyChanged(), which
 * just mark the matching entries of pending_; advance() then reads the marked properties and moves
 * each entry on to refused, answered or the next increment. fetchAll() clears pending_ when it
 * returns, so one batch is in flight at a time and a later event finds nothing to mark.
 */
#include "clipboard/SelectionFetch.h"

#include "clipboard/XcbConnection.h"

#include <algorithm>

namespace mendra {

namespace {

constexpr qsizetype smallestRing = 8;

} // namespace

SelectionFetch::SelectionFetch(XcbConnection& connection, xcb_atom_t selection)
    : connection_(connection), selection_(selection)
{
    grow(smallestRing);
}

// Names are numbered from zero, so a larger ring keeps the old properties and adds new ones after
// them. Growing from 8 to 10 sets next_ to 8; a batch of 5 then takes numbers 8, 9, 0, 1 and 2.
void SelectionFetch::grow(qsizetype size)
{
    QStringList names;
    for (qsizetype i = 0; i < size; ++i)
        names.append(QStringLiteral("_MENDRA_SELECTION_%1").arg(i));
    // The next batch starts on the properties never used yet.
    next_ = ring_.size() % size;
    ring_ = connection_.atoms(names);
}

QList<xcb_atom_t> SelectionFetch::properties(qsizetype count)
{
    if (ring_.size() < 2 * count)
        grow(2 * count);
    QList<xcb_atom_t> batch;
    for (qsizetype i = 0; i < count; ++i) {
        batch.append(ring_[next_]);
        next_ = (next_ + 1) % ring_.size();
    }
    return batch;
}

QDeadlineTimer SelectionFetch::stepDeadline(int stepMs, QDeadlineTimer total) const
{
    const QDeadlineTimer step(stepMs);
    // The earlier end wins: with 500 ms for the step and 200 ms left in total, the wait ends after
    // 200 ms.
    return step.deadlineNSecs() < total.deadlineNSecs() ? step : total;
}

std::optional<SelectionFetch::Answer> SelectionFetch::fetch(xcb_atom_t target, xcb_timestamp_t time, int stepMs,
                                                            QDeadlineTimer total)
{
    return fetchAll({target}, time, stepMs, total).constFirst();
}

QList<std::optional<SelectionFetch::Answer>> SelectionFetch::fetchAll(const QList<xcb_atom_t>& targets,
                                                                      xcb_timestamp_t time, int stepMs,
                                                                      QDeadlineTimer total, qint64 maxBytes)
{
    if (targets.isEmpty())
        return {};
    xcb_connection_t* c = connection_.get();
    const QList<xcb_atom_t> batch = properties(targets.size());
    time_ = time;
    pending_.clear();
    for (qsizetype i = 0; i < targets.size(); ++i) {
        // A late answer to an earlier request may still lie in this property; deleting it first
        // keeps it from being read as the new one.
        xcb_delete_property(c, connection_.window(), batch[i]);
        xcb_convert_selection(c, connection_.window(), selection_, targets[i], batch[i], time);
        pending_.append(Pending{targets[i], batch[i]});
    }
    struct Done {
        QList<Pending>& pending;
        ~Done() { pending.clear(); }
    } done{pending_};

    const auto allDone = [this] {
        return std::all_of(pending_.cbegin(), pending_.cend(), [](const Pending& request) { return request.done; });
    };
    const auto anyReady = [this] { return std::any_of(pending_.cbegin(), pending_.cend(), &SelectionFetch::ready); };
    while (!allDone()) {
        // The step starts again whenever the owner moves a request on.
        if (!connection_.waitUntil(anyReady, stepDeadline(stepMs, total)))
            break;
        advance();
        // Checked after each round, so the sum can pass the limit by what that round read. Answers
        // already whole are kept; a half-read incremental one counts here but is given up.
        if (held() > maxBytes)
            break;
    }
    QList<std::optional<Answer>> answers;
    for (Pending& request : pending_)
        answers.append(request.done ? std::move(request.answer) : std::nullopt);
    return answers;
}

qint64 SelectionFetch::held() const
{
    qint64 bytes = 0;
    for (const Pending& request : pending_)
        bytes += request.answer ? request.answer->data.size() : request.whole.data.size();
    return bytes;
}

bool SelectionFetch::ready(const Pending& request)
{
    if (request.done)
        return false;
    // An incremental request has had its notice already, so from then on new property values are
    // what make it ready.
    return request.incremental ? request.newValues > 0 : request.answeredIn.has_value();
}

bool SelectionFetch::advance()
{
    QList<Pending*> moving;
    QList<xcb_atom_t> properties;
    for (Pending& request : pending_) {
        if (!ready(request))
            continue;
        if (!request.incremental && *request.answeredIn == XCB_NONE) {
            request.done = true; // refused
            continue;
        }
        // Only increments written after this read count.
        request.newValues = 0;
        moving.append(&request);
        properties.append(request.property);
    }
    const auto taken = take(properties);
    const xcb_atom_t incr = connection_.atom(QStringLiteral("INCR"));
    for (qsizetype i = 0; i < moving.size(); ++i) {
        Pending& request = *moving[i];
        const auto& part = taken[i];
        if (!request.incremental) {
            // The read deleted the property, which asks an incremental owner for the first increment.
            if (part && part->type == incr)
                request.incremental = true;
            else
                request.answer = part, request.done = true;
        } else if (!part) {
            request.done = true; // stopped half way
        } else if (part->data.isEmpty()) {
            // An empty value closes an incremental answer: increments of 4, 4 and 0 bytes make an
            // answer of 8.
            request.answer = std::move(request.whole), request.done = true;
        } else {
            request.whole.type = part->type;
            request.whole.format = part->format;
            request.whole.data += part->data;
        }
    }
    return !moving.isEmpty();
}

QList<std::optional<SelectionFetch::Answer>> SelectionFetch::take(const QList<xcb_atom_t>& properties)
{
    xcb_connection_t* c = connection_.get();
    const auto ask = [&](xcb_atom_t property, quint32 offset) {
        // Deleted with the last part read.
        return xcb_get_property(c, 1, connection_.window(), property, XCB_GET_PROPERTY_TYPE_ANY, offset, 0x1fffffff);
    };
    QList<xcb_get_property_cookie_t> first;
    for (xcb_atom_t property : properties)
        first.append(ask(property, 0));
    QList<std::optional<Answer>> answers;
    for (qsizetype i = 0; i < properties.size(); ++i) {
        auto reply = xcbReply(xcb_get_property_reply(c, first[i], nullptr));
        Answer answer;
        quint32 offset = 0; // in 32-bit units
        for (;;) {
            if (!reply || reply->type == XCB_NONE)
                break;
            const int length = xcb_get_property_value_length(reply.get());
            answer.type = reply->type;
            answer.format = reply->format;
            answer.data.append(static_cast<const char*>(xcb_get_property_value(reply.get())), length);
            // Offsets count 4-byte units, so a part of 4096 bytes continues at 1024. When more
            // remains after a length that is not a multiple of 4, no offset could name the rest,
            // and the property counts as unread.
            if (reply->bytes_after == 0 || length % 4 != 0)
                break;
            offset += quint32(length / 4);
            reply = xcbReply(xcb_get_property_reply(c, ask(properties[i], offset), nullptr));
        }
        // A property that exists but is empty still gives an Answer, with no data, while a missing
        // one gives nothing; advance() tells the end of an incremental answer from a broken one by
        // this.
        const bool whole = reply && reply->type != XCB_NONE && reply->bytes_after == 0;
        answers.append(whole ? std::optional<Answer>(std::move(answer)) : std::nullopt);
    }
    return answers;
}

void SelectionFetch::handle(const xcb_generic_event_t& event)
{
    // The top bit marks events sent by another client, as an owner's selection notice is; it is
    // masked off to compare the type.
    switch (event.response_type & 0x7f) {
    case XCB_SELECTION_NOTIFY:
        notified(reinterpret_cast<const xcb_selection_notify_event_t&>(event));
        break;
    case XCB_PROPERTY_NOTIFY:
        propertyChanged(reinterpret_cast<const xcb_property_notify_event_t&>(event));
        break;
    default:
        break;
    }
}

void SelectionFetch::notified(const xcb_selection_notify_event_t& event)
{
    if (event.requestor != connection_.window() || event.selection != selection_)
        return;
    // Owners echo the request's time; some send the current time instead.
    if (event.time != time_ && event.time != XCB_CURRENT_TIME)
        return;
    for (Pending& request : pending_) {
        // Targets in a batch are distinct, so the first unanswered entry with this target is the
        // one meant. A refusal names no property and is matched by target and time alone.
        if (request.answeredIn || request.target != event.target)
            continue;
        if (event.property != XCB_NONE && event.property != request.property)
            return; // the answer to an earlier request
        request.answeredIn = event.property;
        return;
    }
}

void SelectionFetch::propertyChanged(const xcb_property_notify_event_t& event)
{
    // Our own deletions in fetchAll() and take() change these properties too; just the writing of
    // a value counts as an increment.
    if (event.window != connection_.window() || event.state != XCB_PROPERTY_NEW_VALUE)
        return;
    for (Pending& request : pending_) {
        if (request.property == event.atom && !request.done)
            ++request.newValues;
    }
}

} // namespace mendra
