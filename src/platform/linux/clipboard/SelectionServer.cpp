/*
 * Owns one X selection and answers other clients' requests for it. own() publishes an immutable
 * set of offers and takes the selection; request() then has the answer written into a property on
 * the reader's window and sends the notice for it. Data too large for one property write becomes a
 * Transfer, moved on by propertyChanged() when the reader deletes the property and dropped once
 * finished or idle too long. The published offers and the per-process counts are guarded by
 * mutexes, the transfers are not.
 */
#include "clipboard/SelectionServer.h"

#include "clipboard/XcbConnection.h"

#include <cstring>

namespace mendra {

namespace {

// Server times wrap around after about 49 days; a time is later when the difference, read signed, is positive.
bool notEarlier(xcb_timestamp_t time, xcb_timestamp_t reference)
{
    // A time of 5 just after the wrap, against a reference of 0xFFFFFFF0, gives 21 and so counts
    // as later; equal times pass too.
    return qint32(time - reference) >= 0;
}

// The bytes of one unit of `format`; a format the data does not fit is served in bytes.
int unitBytes(int format, const QByteArray& data)
{
    const int bytes = format == 16 || format == 32 ? format / 8 : 1;
    return data.size() % bytes == 0 ? bytes : 1;
}

} // namespace

QStringList SelectionServer::Served::targets() const
{
    QStringList listed;
    for (const PasteboardSnapshot::Form& form : forms) {
        if (offers.contains(form.target) && !listed.contains(form.target))
            listed.append(form.target);
    }
    for (auto it = offers.keyBegin(); it != offers.keyEnd(); ++it) {
        if (!listed.contains(*it))
            listed.append(*it);
    }
    return listed;
}

PasteboardSnapshot::Form SelectionServer::Served::formOf(const QString& target) const
{
    for (const PasteboardSnapshot::Form& form : forms) {
        if (form.target == target)
            return form;
    }
    // TEXT lets the owner choose the encoding: ours is UTF-8.
    if (target == QLatin1String("TEXT"))
        return {target, QStringLiteral("UTF8_STRING"), 8};
    return {target, target, 8};
}

SelectionServer::SelectionServer(XcbConnection& connection, xcb_atom_t selection)
    : connection_(connection), selection_(selection), processes_(connection)
{
    sweep_.setInterval(1000);
    sweep_.callOnTimeout([this] { dropStale(); });
}

SelectionServer::~SelectionServer()
{
    while (!transfers_.isEmpty())
        forget(transfers_.size() - 1);
}

// A time refused as too old leaves the earlier offers served; a take that the server does not
// confirm leaves nothing served.
bool SelectionServer::own(const Offers& offers, const Forms& forms, xcb_timestamp_t time)
{
    // The server ignores a take older than the last one, and ours would still be named owner.
    if (served_ && time != XCB_CURRENT_TIME && !notEarlier(time, time_))
        return false;
    xcb_connection_t* c = connection_.get();
    // Served from the moment the take is sent: a reader may ask before the owner is read back.
    publish(std::make_shared<const Served>(Served{offers, forms}));
    time_ = time;
    xcb_set_selection_owner(c, connection_.window(), selection_, time);
    auto owner = xcbReply(xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection_), nullptr));
    if (!owner || owner->owner != connection_.window()) {
        disown();
        return false;
    }
    return true;
}

bool SelectionServer::clear(xcb_timestamp_t time)
{
    xcb_connection_t* c = connection_.get();
    xcb_set_selection_owner(c, XCB_NONE, selection_, time);
    auto owner = xcbReply(xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection_), nullptr));
    // The offers stay published on failure, since the selection may still be ours.
    if (!owner || owner->owner != XCB_NONE)
        return false;
    disown();
    return true;
}

void SelectionServer::disown()
{
    publish(nullptr);
}

std::shared_ptr<const SelectionServer::Served> SelectionServer::served() const
{
    const QMutexLocker lock(&published_);
    return served_;
}

std::shared_ptr<const SelectionServer::Offers> SelectionServer::offers() const
{
    const auto now = served();
    // Points at the offers but shares ownership of the whole Served, so a holder keeps them alive
    // after another take replaces them.
    return now ? std::shared_ptr<const Offers>(now, &now->offers) : nullptr;
}

void SelectionServer::publish(std::shared_ptr<const Served> served)
{
    const QMutexLocker lock(&published_);
    served_ = std::move(served);
}

void SelectionServer::cleared(const xcb_selection_clear_event_t& event)
{
    if (!served_ || event.selection != selection_ || event.owner != connection_.window())
        return;
    // A clear may be older than a take of ours that followed it: the server says who owns the selection now.
    xcb_connection_t* c = connection_.get();
    // With takes by us at 100, by another client at 200 and by us again at 300, the clear for 200
    // can be handled after the third take; we are still the owner, and the offers stay.
    auto owner = xcbReply(xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection_), nullptr));
    if (!owner || owner->owner != connection_.window())
        disown();
}

void SelectionServer::request(const xcb_selection_request_event_t& event)
{
    dropStale();
    const xcb_atom_t property = event.property == XCB_NONE ? event.target : event.property; // older clients
    // A request timed before our take was meant for an earlier state of the selection and is
    // refused; XCB_CURRENT_TIME carries no time to compare and passes.
    bool served = served_ && event.selection == selection_ && event.owner == connection_.window()
                  && (event.time == XCB_CURRENT_TIME || notEarlier(event.time, time_));
    if (!served) {
        notify(event, XCB_NONE);
        return;
    }
    // The reader is named by the server before it has its answer (it may leave at once after), and the answer
    // goes out without waiting for the name.
    const ClientProcesses::Question naming = processes_.ask(event.requestor);
    Requestor requestor{event.requestor};
    if (event.target == connection_.atom(QStringLiteral("MULTIPLE")))
        served = event.property != XCB_NONE && serveMultiple(requestor, event.property);
    else
        served = serve(requestor, event.target, property);
    // Sent after the property is written, since the reader goes to read it on this notice.
    notify(event, served ? property : XCB_NONE);
    // Target lists, timestamps and refusals are not data: they leave the counts alone, and the
    // question about the process is dropped.
    if (requestor.dataServed == 0) {
        processes_.forget(naming);
        return;
    }
    countServed(requestor, processes_.answer(naming));
}

qint64 SelectionServer::dataServedTo(qint32 pid) const
{
    const QMutexLocker lock(&counted_);
    // With 3 served to this process and 2 to clients whose process is unknown, the answer is 5, so
    // the count may include requests by others.
    return servedTo_.value(pid).count + servedUntold_;
}

void SelectionServer::countServed(const Requestor& requestor, std::optional<qint32> process)
{
    {
        const QMutexLocker lock(&counted_);
        if (process) {
            ProcessCount& counted = servedTo_[*process];
            counted.count += requestor.dataServed;
            // The total before this request serves as the age of the entry. Each counted request
            // raises the total by at least one, so the entry just touched is the newest and an
            // older one is evicted below; an evicted process starts again from zero.
            counted.last = dataServed_.load();
            if (servedTo_.size() > keptProcesses) {
                auto oldest = servedTo_.begin();
                for (auto it = servedTo_.begin(); it != servedTo_.end(); ++it) {
                    if (it->last < oldest->last)
                        oldest = it;
                }
                servedTo_.erase(oldest);
            }
        } else {
            servedUntold_ += requestor.dataServed;
        }
    }
    // Raised last, so a thread that sees the new total also finds the per-process count that
    // belongs to it.
    dataServed_ += requestor.dataServed;
}

bool SelectionServer::serve(Requestor& asking, xcb_atom_t target, xcb_atom_t property)
{
    const xcb_window_t requestor = asking.window;
    xcb_connection_t* c = connection_.get();
    if (target == connection_.atom(QStringLiteral("TARGETS"))) {
        QList<xcb_atom_t> targets{target, connection_.atom(QStringLiteral("TIMESTAMP")),
                                  connection_.atom(QStringLiteral("MULTIPLE"))};
        targets.append(connection_.atoms(served_->targets()));
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, requestor, property, XCB_ATOM_ATOM, 32,
                            quint32(targets.size()), targets.constData());
        return true;
    }
    if (target == connection_.atom(QStringLiteral("TIMESTAMP"))) {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, requestor, property, XCB_ATOM_INTEGER, 32, 1, &time_);
        return true;
    }
    const auto name = connection_.atomName(target);
    if (!name || !served_->offers.contains(*name))
        return false;
    // Each target goes out as it came in: under its type, in units of its format.
    const PasteboardSnapshot::Form form = served_->formOf(*name);
    const xcb_atom_t type = connection_.atom(form.type);
    const QByteArray data = served_->offers.value(*name);
    const int unit = unitBytes(form.format, data);
    // Counted when the answer starts, so a large transfer counts once even if the reader does not
    // finish it.
    ++asking.dataServed;
    if (data.size() <= incrementSize()) {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, requestor, property, type, quint8(unit * 8),
                            quint32(data.size() / unit), data.constData());
        return true;
    }
    // In increments: the reader deletes the property each time it has taken what it holds.
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // Asked for before the INCR property is written, or the reader's first delete could go unseen
    // and the increments would not start.
    xcb_change_window_attributes(c, requestor, XCB_CW_EVENT_MASK, &events);
    const quint32 size = quint32(data.size());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, requestor, property, connection_.atom(QStringLiteral("INCR")), 32,
                        1, &size);
    // The transfer keeps its own reference to the data, so a later take or a disown() does not
    // disturb one under way.
    Transfer transfer{requestor, property, type, unit * 8, data};
    transfer.idle.start();
    transfers_.append(std::move(transfer));
    sweep_.start();
    return true;
}

bool SelectionServer::serveMultiple(Requestor& asking, xcb_atom_t property)
{
    const xcb_window_t requestor = asking.window;
    xcb_connection_t* c = connection_.get();
    // Read without deleting, up to 65536 atoms or 32768 pairs of target and property; the same
    // property takes the result.
    auto reply = xcbReply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, requestor, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 0x10000), nullptr));
    if (!reply || reply->format != 32)
        return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    QList<xcb_atom_t> pairs(atoms, atoms + xcb_get_property_value_length(reply.get()) / 4);
    for (qsizetype i = 0; i + 1 < pairs.size(); i += 2) {
        if (pairs[i + 1] == XCB_NONE || !serve(asking, pairs[i], pairs[i + 1]))
            pairs[i + 1] = XCB_NONE; // this pair failed
    }
    // The list goes back with failed pairs set to None, which is how the reader learns of them;
    // the request as a whole succeeds even if every pair failed.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, requestor, property, reply->type, 32, quint32(pairs.size()),
                        pairs.constData());
    return true;
}

void SelectionServer::notify(const xcb_selection_request_event_t& event, xcb_atom_t property)
{
    xcb_selection_notify_event_t notice{};
    notice.response_type = XCB_SELECTION_NOTIFY;
    notice.time = event.time;
    notice.requestor = event.requestor;
    notice.selection = event.selection;
    notice.target = event.target;
    notice.property = property;
    char wire[32] = {}; // every event travels as 32 bytes
    static_assert(sizeof notice <= sizeof wire);
    std::memcpy(wire, &notice, sizeof notice);
    // An empty event mask sends the event to the client that created the window. The flush also
    // pushes out the property writes queued before it.
    xcb_send_event(connection_.get(), 0, event.requestor, XCB_EVENT_MASK_NO_EVENT, wire);
    xcb_flush(connection_.get());
}

void SelectionServer::propertyChanged(const xcb_property_notify_event_t& event)
{
    // Our own writes raise events on the same window; acting on those would send the next
    // increment before the reader took the last.
    if (event.state != XCB_PROPERTY_DELETE)
        return;
    for (Transfer& transfer : transfers_) {
        if (transfer.requestor == event.window && transfer.property == event.atom) {
            sendIncrement(transfer);
            break;
        }
    }
    dropStale();
}

void SelectionServer::sendIncrement(Transfer& transfer)
{
    // At the end of the data mid() gives an empty chunk: 10 bytes in increments of 4 would go out
    // as 4, 4, 2 and 0.
    const QByteArray chunk = transfer.data.mid(transfer.sent, incrementSize());
    const int unit = transfer.format / 8;
    xcb_change_property(connection_.get(), XCB_PROP_MODE_REPLACE, transfer.requestor, transfer.property,
                        transfer.type, quint8(transfer.format), quint32(chunk.size() / unit), chunk.constData());
    xcb_flush(connection_.get());
    transfer.sent += chunk.size();
    transfer.idle.restart();
    // The empty increment closes the transfer.
    transfer.finished = chunk.isEmpty();
}

void SelectionServer::dropStale()
{
    // Walked from the end because forget() removes the entry and shifts those after it.
    for (qsizetype i = transfers_.size() - 1; i >= 0; --i) {
        if (transfers_[i].finished || transfers_[i].idle.hasExpired(staleTransferMs))
            forget(i);
    }
    if (transfers_.isEmpty())
        sweep_.stop();
}

void SelectionServer::forget(qsizetype index)
{
    const xcb_window_t requestor = transfers_[index].requestor;
    transfers_.removeAt(index);
    for (const Transfer& other : std::as_const(transfers_))
        if (other.requestor == requestor)
            return;
    // The window may be gone already; the error that brings is ignored.
    const uint32_t none = XCB_EVENT_MASK_NO_EVENT;
    xcb_change_window_attributes(connection_.get(), requestor, XCB_CW_EVENT_MASK, &none);
}

// 64 bytes of the largest request are left for the request's own header, and the mask rounds down
// to a multiple of 4: 1001 becomes 1000.
int SelectionServer::incrementSize() const
{
    // Whole units of every format.
    return int(qMin<quint32>(incrementBytes, connection_.maxRequestBytes() - 64)) & ~3;
}

} // namespace mendra
