#include "clipboard/X11Clipboard.h"

#include <QSet>

#include <algorithm>
#include <limits>

#include <xcb/xfixes.h>

namespace mendra {

namespace {

// Every entry point ends by handing on the events that its replies brought in with them: the socket has
// been read, so no notifier would wake for them, and a change of owner among them is counted and told now.
struct Settle {
    XcbConnection& connection;
    ~Settle() { connection.dispatch(); }
};

using Contents = X11Clipboard::Contents;

// The owner now and a server time taken just after it was asked, with one round trip for both; nothing when
// the time did not come.
struct Moment {
    xcb_window_t owner = XCB_NONE;
    xcb_timestamp_t time = XCB_CURRENT_TIME;
};

std::optional<Moment> ownerAndTime(XcbConnection& connection, xcb_atom_t selection, int waitMs)
{
    xcb_connection_t* c = connection.get();
    const auto asked = xcb_get_selection_owner(c, selection);
    const auto time = connection.serverTime(QDeadlineTimer(waitMs)); // its wait brings the owner's answer in too
    auto reply = xcbReply(xcb_get_selection_owner_reply(c, asked, nullptr));
    if (!time)
        return std::nullopt;
    return Moment{reply ? reply->owner : xcb_window_t(XCB_NONE), *time};
}

// How long each wait may be, everything may take, and how much may come.
struct Bounds {
    int stepMs;
    QDeadlineTimer total;
    qint64 maxBytes;
};

std::optional<QStringList> listed(XcbConnection& connection, SelectionFetch& fetch, xcb_timestamp_t time,
                                  const Bounds& bounds)
{
    const auto answer = fetch.fetch(connection.atom(QStringLiteral("TARGETS")), time, bounds.stepMs, bounds.total);
    if (!answer || answer->format != 32)
        return std::nullopt;
    const auto* atoms = reinterpret_cast<const xcb_atom_t*>(answer->data.constData());
    const QList<xcb_atom_t> atomList(atoms, atoms + answer->data.size() / 4);
    QStringList names;
    for (const auto& name : connection.atomNames(atomList)) {
        if (name && !X11Clipboard::isMetaTarget(*name) && !names.contains(*name))
            names.append(*name);
    }
    return names;
}

// Another client's targets and the data of those picked, asked at `time`; nothing when it did not give the list.
std::optional<Contents> ownersContents(XcbConnection& connection, SelectionFetch& fetch, xcb_timestamp_t time,
                                       const X11Clipboard::Pick& pick, const Bounds& bounds)
{
    Contents read{true, {}, {}, {}};
    auto targets = listed(connection, fetch, time, bounds);
    if (!targets)
        return std::nullopt;
    read.targets = std::move(*targets);
    QStringList picked;
    for (const QString& target : pick(read.targets)) {
        if (read.targets.contains(target) && !picked.contains(target))
            picked.append(target);
    }
    const auto answers =
        fetch.fetchAll(connection.atoms(picked), time, bounds.stepMs, bounds.total, bounds.maxBytes);
    QList<xcb_atom_t> types;
    for (const auto& answer : answers)
        types.append(answer ? answer->type : xcb_atom_t(XCB_NONE));
    const auto typeNames = connection.atomNames(types);
    for (qsizetype i = 0; i < picked.size(); ++i) {
        if (!answers[i])
            continue;
        read.data.insert(picked[i], answers[i]->data);
        read.forms.append({picked[i], typeNames[i].value_or(picked[i]), answers[i]->format});
    }
    return read;
}

// What this program serves, read from what it serves.
Contents servedContents(const SelectionServer::Served& served, const X11Clipboard::Pick& pick)
{
    Contents read{true, served.targets(), {}, {}};
    for (const QString& target : pick(read.targets)) {
        if (const auto found = served.offers.constFind(target); found != served.offers.cend()) {
            read.data.insert(target, *found);
            read.forms.append(served.formOf(target));
        }
    }
    return read;
}

QStringList everything(const QStringList& listed)
{
    return listed;
}

qint64 bytesIn(const Contents& read)
{
    qint64 bytes = 0;
    for (const QByteArray& data : read.data)
        bytes += data.size();
    return bytes;
}

PasteboardSnapshot snapshotOf(const Contents& read, qint64 maxBytes)
{
    if (!read.owned)
        return {};
    const bool complete = read.data.size() == read.targets.size() && bytesIn(read) <= maxBytes;
    return {{read.data}, complete, {read.forms}};
}

// An owner asked for a large picture in every format at once encodes them one after another, and gives up on a
// transfer in increments that waited meanwhile (Qt does, past a few seconds): when a picture came, what did not
// come is asked again one target at a time, in the owner's order, within the same bounds, until one goes
// unanswered. A small clipboard with a type its owner never gives is not waited on twice.
void retryOneByOne(XcbConnection& connection, SelectionFetch& fetch, xcb_timestamp_t time, const Bounds& bounds,
                   Contents& read)
{
    constexpr qint64 pictureBytes = 1024 * 1024;
    if (bytesIn(read) < pictureBytes || read.data.size() == read.targets.size())
        return;
    for (const QString& target : std::as_const(read.targets)) {
        if (read.data.contains(target))
            continue;
        if (bounds.total.hasExpired())
            return;
        const qint64 held = bytesIn(read);
        const auto answer =
            fetch.fetchAll({connection.atom(target)}, time, bounds.stepMs, bounds.total, bounds.maxBytes - held)
                .constFirst();
        if (!answer)
            return;
        read.data.insert(target, answer->data);
        read.forms.append({target, connection.atomNames({answer->type}).constFirst().value_or(target),
                           answer->format});
    }
    // Back in the owner's order, as each goes back so.
    std::sort(read.forms.begin(), read.forms.end(),
              [&](const PasteboardSnapshot::Form& a, const PasteboardSnapshot::Form& b) {
                  return read.targets.indexOf(a.target) < read.targets.indexOf(b.target);
              });
}

// A whole snapshot of whoever owns the selection, on `connection`: bounded by the owner going silent, by size
// and by a total, so that a large picture gets what time it needs but an owner that never stops does not.
PasteboardSnapshot ownersSnapshot(XcbConnection& connection, SelectionFetch& fetch, xcb_atom_t selection,
                                  X11Clipboard::Limits limits)
{
    Settle settle{connection};
    const Bounds bounds{limits.silenceMs, QDeadlineTimer(limits.snapshotTotalMs), limits.snapshotBytes};
    const auto now = ownerAndTime(connection, selection, limits.targetMs);
    if (!now)
        return {{{}}, false};
    if (now->owner == XCB_NONE)
        return {};
    auto read = ownersContents(connection, fetch, now->time, everything, bounds);
    if (!read)
        return {{{}}, false};
    retryOneByOne(connection, fetch, now->time, bounds, *read);
    return snapshotOf(*read, limits.snapshotBytes);
}

QCoro::Task<PasteboardSnapshot> given(PasteboardSnapshot snapshot)
{
    co_return snapshot;
}

} // namespace

std::unique_ptr<X11Clipboard> X11Clipboard::open()
{
    return open(Limits());
}

std::unique_ptr<X11Clipboard> X11Clipboard::open(Limits limits)
{
    auto connection = XcbConnection::open();
    if (!connection)
        return nullptr;
    xcb_connection_t* c = connection->get();
    const xcb_query_extension_reply_t* fixes = xcb_get_extension_data(c, &xcb_xfixes_id);
    if (!fixes || !fixes->present)
        return nullptr;
    auto version = xcbReply(xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 5, 0), nullptr));
    if (!version)
        return nullptr;
    auto server = SelectionServerThread::start(QStringLiteral("CLIPBOARD"));
    if (!server)
        return nullptr;
    auto snapshots = SelectionSnapshotThread::start(QStringLiteral("CLIPBOARD"));
    if (!snapshots)
        return nullptr;
    return std::unique_ptr<X11Clipboard>(new X11Clipboard(std::move(connection), std::move(server),
                                                          std::move(snapshots), limits, fixes->first_event));
}

X11Clipboard::X11Clipboard(std::unique_ptr<XcbConnection> connection, std::unique_ptr<SelectionServerThread> server,
                           std::unique_ptr<SelectionSnapshotThread> snapshots, Limits limits, quint8 fixesEvent)
    : connection_(std::move(connection))
    , limits_(limits)
    , fixesEvent_(fixesEvent)
    , selection_(connection_->atom(QStringLiteral("CLIPBOARD")))
    , manager_(connection_->atom(QStringLiteral("CLIPBOARD_MANAGER")))
    , server_(std::move(server))
    , snapshots_(std::move(snapshots))
    , fetch_(*connection_, selection_)
    , processes_(*connection_)
{
    connection_->setHandler([this](const xcb_generic_event_t& event) { handle(event); });
    // Every change of owner, including a client that closes or loses the window it owned the clipboard with.
    xcb_xfixes_select_selection_input(connection_->get(), connection_->window(), selection_,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER
                                          | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY
                                          | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    connection_->roundTrip();
    // A reader that took our data is told here as soon as it is served: a paste waiting for that take wakes.
    server_->onServed([this] {
        QMetaObject::invokeMethod(
            &servedRelay_,
            [this] {
                for (const auto& watch : QList(servedWatches_))
                    watch();
            },
            Qt::QueuedConnection);
    });
}

X11Clipboard::~X11Clipboard()
{
    handOverToManager();
}

void X11Clipboard::handle(const xcb_generic_event_t& event)
{
    const quint8 type = event.response_type & 0x7f;
    if (type == 0)
        return; // an error of a request that expected no reply, such as a write to a window that has gone
    if (type == quint8(fixesEvent_ + XCB_XFIXES_SELECTION_NOTIFY)) {
        const auto& notice = reinterpret_cast<const xcb_xfixes_selection_notify_event_t&>(event);
        if (notice.selection != selection_)
            return;
        ++changes_;
        // A copy: a watch may end a watch.
        for (const OwnerWatch& watch : QMap(watches_))
            watch(notice.owner);
        return;
    }
    if (type == XCB_SELECTION_NOTIFY) {
        const auto& notice = reinterpret_cast<const xcb_selection_notify_event_t&>(event);
        if (notice.selection == manager_ && notice.requestor == connection_->window()) {
            managerAnswer_ = notice.property;
            return;
        }
    }
    fetch_.handle(event);
}

qint64 X11Clipboard::changeCount()
{
    // The server sends its notices before its answer to a later request: after the round trip every change
    // made so far is in the queue.
    connection_->roundTrip();
    connection_->dispatch();
    return changes_;
}

int X11Clipboard::watchOwner(OwnerWatch watch)
{
    watches_.insert(++nextWatch_, std::move(watch));
    return nextWatch_;
}

void X11Clipboard::watchServed(std::function<void()> watch)
{
    servedWatches_.append(std::move(watch));
}

qint64 X11Clipboard::dataServed()
{
    return server_->dataServed();
}

qint64 X11Clipboard::dataServedTo(qint32 pid)
{
    // Asked each poll of a paste: the server is asked once per process (a focused program is a client already).
    auto known = clientProcesses_.constFind(pid);
    if (known == clientProcesses_.cend()) {
        Settle settle{*connection_};
        if (clientProcesses_.size() > 256)
            clientProcesses_.clear();
        known = clientProcesses_.insert(pid, processes_.anyClientIn(pid));
    }
    return *known ? server_->dataServedTo(pid) : server_->dataServed();
}

bool X11Clipboard::isMetaTarget(const QString& target)
{
    // Targets about the selection or its owner, and requests with side effects.
    static const QSet<QString> meta = {
        QStringLiteral("TARGETS"),         QStringLiteral("TIMESTAMP"),        QStringLiteral("MULTIPLE"),
        QStringLiteral("SAVE_TARGETS"),    QStringLiteral("DELETE"),           QStringLiteral("INCR"),
        QStringLiteral("INSERT_SELECTION"), QStringLiteral("INSERT_PROPERTY"), QStringLiteral("LENGTH"),
        QStringLiteral("LIST_LENGTH"),     QStringLiteral("CLIENT_WINDOW"),    QStringLiteral("PROCESS"),
        QStringLiteral("TASK"),            QStringLiteral("HOST_NAME"),        QStringLiteral("USER"),
        QStringLiteral("CLASS"),           QStringLiteral("NAME"),             QStringLiteral("OWNER_OS"),
    };
    return meta.contains(target);
}

xcb_window_t X11Clipboard::owner()
{
    xcb_connection_t* c = connection_->get();
    auto reply = xcbReply(xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection_), nullptr));
    return reply ? reply->owner : XCB_NONE;
}

bool X11Clipboard::ownedHere()
{
    Settle settle{*connection_};
    return server_->offers() && owner() == server_->window();
}

std::optional<xcb_timestamp_t> X11Clipboard::freshTime()
{
    return connection_->serverTime(QDeadlineTimer(limits_.targetMs));
}

std::optional<QStringList> X11Clipboard::targets()
{
    const auto read = contents([](const QStringList&) { return QStringList(); });
    return read ? std::optional<QStringList>(read->targets) : std::nullopt;
}

std::optional<QByteArray> X11Clipboard::read(const QString& target)
{
    Settle settle{*connection_};
    const auto served = server_->offers();
    const auto now = ownerAndTime(*connection_, selection_, limits_.targetMs);
    if (!now || now->owner == XCB_NONE)
        return std::nullopt;
    if (now->owner == server_->window() && served) {
        const auto found = served->constFind(target);
        return found != served->cend() ? std::optional<QByteArray>(*found) : std::nullopt;
    }
    const auto answer = fetch_.fetch(connection_->atom(target), now->time, limits_.targetMs,
                                     QDeadlineTimer(limits_.totalMs));
    return answer ? std::optional<QByteArray>(answer->data) : std::nullopt;
}

std::optional<PasteboardSnapshot> X11Clipboard::servedSnapshot()
{
    Settle settle{*connection_};
    const auto served = server_->served();
    if (!served || owner() != server_->window())
        return std::nullopt;
    return snapshotOf(servedContents(*served, everything), limits_.snapshotBytes);
}

QCoro::Task<PasteboardSnapshot> X11Clipboard::snapshot()
{
    // Not a coroutine itself: nothing of this object is touched once the read is under way, so it may go
    // meanwhile.
    if (auto served = servedSnapshot())
        return given(std::move(*served));
    const xcb_atom_t selection = selection_;
    const Limits limits = limits_;
    return snapshots_->take([selection, limits](XcbConnection& connection, SelectionFetch& fetch) {
        return ownersSnapshot(connection, fetch, selection, limits);
    });
}

PasteboardSnapshot X11Clipboard::snapshotHere()
{
    if (auto served = servedSnapshot())
        return *served;
    return ownersSnapshot(*connection_, fetch_, selection_, limits_);
}

std::optional<X11Clipboard::Contents> X11Clipboard::contents(const Pick& pick)
{
    Settle settle{*connection_};
    const auto served = server_->served();
    const auto now = ownerAndTime(*connection_, selection_, limits_.targetMs);
    if (!now)
        return std::nullopt;
    if (now->owner == XCB_NONE)
        return Contents();
    if (now->owner == server_->window() && served)
        return servedContents(*served, pick);
    return ownersContents(*connection_, fetch_, now->time, pick,
                          {limits_.targetMs, QDeadlineTimer(limits_.totalMs), std::numeric_limits<qint64>::max()});
}

bool X11Clipboard::own(const SelectionServer::Offers& offers, const SelectionServer::Forms& forms)
{
    Settle settle{*connection_};
    const auto time = freshTime();
    return time && server_->own(offers, forms, *time);
}

bool X11Clipboard::own(const SelectionServer::Offers& offers, xcb_timestamp_t time)
{
    Settle settle{*connection_};
    return server_->own(offers, {}, time);
}

bool X11Clipboard::takeOver(xcb_window_t previous,
                            const std::function<std::optional<SelectionServer::Offers>()>& offers)
{
    Settle settle{*connection_};
    const auto time = freshTime();
    if (!time || owner() != previous)
        return false;
    const auto taken = offers();
    return taken && server_->own(*taken, {}, *time);
}

bool X11Clipboard::clear()
{
    Settle settle{*connection_};
    const auto time = freshTime();
    return time && server_->clear(*time);
}

bool X11Clipboard::handOverToManager(int timeoutMs)
{
    Settle settle{*connection_};
    const auto served = server_->served();
    if (connection_->broken() || !served || owner() != server_->window())
        return false;
    xcb_connection_t* c = connection_->get();
    const auto manager = xcbReply(xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, manager_), nullptr));
    if (!manager || manager->owner == XCB_NONE)
        return false;
    const QDeadlineTimer deadline(timeoutMs);
    const auto time = connection_->serverTime(deadline);
    if (!time)
        return false;
    // The targets to save, on a property of our window that the manager reads.
    const QList<xcb_atom_t> targets = connection_->atoms(served->targets());
    const xcb_atom_t property = connection_->atom(QStringLiteral("_MENDRA_SAVE_TARGETS"));
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, connection_->window(), property, XCB_ATOM_ATOM, 32,
                        quint32(targets.size()), targets.constData());
    managerAnswer_.reset();
    xcb_convert_selection(c, connection_->window(), manager_, connection_->atom(QStringLiteral("SAVE_TARGETS")),
                          property, *time);
    // Meanwhile the manager reads every target from us, served as it asks.
    const bool answered = connection_->waitUntil([this] { return managerAnswer_.has_value(); }, deadline);
    xcb_delete_property(c, connection_->window(), property);
    xcb_flush(c);
    return answered && *managerAnswer_ != XCB_NONE;
}

bool X11Clipboard::restore(const PasteboardSnapshot& snapshot)
{
    if (snapshot.items.isEmpty())
        return clear();
    if (snapshot.items.size() > 1)
        return false;
    return own(snapshot.items.first(), snapshot.forms.value(0));
}

} // namespace mendra
