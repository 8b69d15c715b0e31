/*
 * Runs one X connection whose events all reach the handler through dispatch() and deliver(),
 * whether the socket notifier fires from the event loop or waitUntil() pumps them itself.
 * serverTime() relies on the same path: it touches a property on the hidden window and waits until
 * deliver() has stored the time of the resulting event. The atom methods block for replies
 * instead, and fill two maps, name to atom and atom to name, that are updated together.
 */
#include "clipboard/XcbConnection.h"

#include <QSocketNotifier>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace mendra {

std::unique_ptr<XcbConnection> XcbConnection::open()
{
    int screenNumber = 0;
    // xcb_connect returns an object even on failure, so the error has to be queried and that
    // object still released.
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return nullptr;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // A display such as :0.1 gives screen number 1, so one step reaches its root; `rem` is 0 when
    // the number is past the last screen.
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (!screens.rem) {
        xcb_disconnect(connection);
        return nullptr;
    }
    return std::unique_ptr<XcbConnection>(new XcbConnection(connection, screens.data->root));
}

XcbConnection::XcbConnection(xcb_connection_t* connection, xcb_window_t root)
    : connection_(connection), root_(root)
{
    // Never mapped; it holds the properties that other clients write for us and that stamp server times.
    window_ = xcb_generate_id(connection_);
    // Without this mask the server reports no property changes on the window, and serverTime()
    // would run to its deadline.
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, root_, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    stampAtom_ = atom(QStringLiteral("_MENDRA_TIMESTAMP"));
    wake_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    notifier_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection_), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { dispatch(); });
}

XcbConnection::~XcbConnection()
{
    // The notifier goes first, since it watches the descriptor that xcb_disconnect closes.
    notifier_.reset();
    if (wake_ >= 0)
        close(wake_);
    xcb_destroy_window(connection_, window_);
    xcb_flush(connection_);
    xcb_disconnect(connection_);
}

bool XcbConnection::broken() const
{
    return xcb_connection_has_error(connection_) != 0;
}

quint32 XcbConnection::maxRequestBytes() const
{
    // xcb counts in units of four bytes: a length of 65535 means 262140 bytes.
    return xcb_get_maximum_request_length(connection_) * 4;
}

xcb_atom_t XcbConnection::atom(const QString& name)
{
    if (const auto known = atoms_.constFind(name); known != atoms_.cend())
        return *known;
    const QByteArray bytes = name.toUtf8();
    auto reply = xcbReply(xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, quint16(bytes.size()), bytes.constData()), nullptr));
    if (!reply)
        return XCB_NONE;
    atoms_.insert(name, reply->atom);
    names_.insert(reply->atom, name);
    return reply->atom;
}

QList<xcb_atom_t> XcbConnection::atoms(const QStringList& names)
{
    // Requests all go out before the first reply is awaited; an empty slot marks a name already
    // known and keeps both lists at the same index.
    QList<std::optional<xcb_intern_atom_cookie_t>> cookies;
    for (const QString& name : names) {
        if (atoms_.contains(name)) {
            cookies.append(std::nullopt);
            continue;
        }
        const QByteArray bytes = name.toUtf8();
        cookies.append(xcb_intern_atom(connection_, 0, quint16(bytes.size()), bytes.constData()));
    }
    QList<xcb_atom_t> found;
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (cookies[i]) {
            auto reply = xcbReply(xcb_intern_atom_reply(connection_, *cookies[i], nullptr));
            if (reply) {
                atoms_.insert(names[i], reply->atom);
                names_.insert(reply->atom, names[i]);
            }
        }
        // A failed request leaves XCB_NONE in its place, so the result matches `names` in length
        // and order.
        found.append(atoms_.value(names[i], XCB_NONE));
    }
    return found;
}

std::optional<QString> XcbConnection::atomName(xcb_atom_t atom)
{
    return atomNames({atom}).constFirst();
}

QList<std::optional<QString>> XcbConnection::atomNames(const QList<xcb_atom_t>& atoms)
{
    QList<std::optional<xcb_get_atom_name_cookie_t>> cookies;
    for (xcb_atom_t atom : atoms) {
        if (atom != XCB_NONE && !names_.contains(atom))
            cookies.append(xcb_get_atom_name(connection_, atom));
        else
            cookies.append(std::nullopt);
    }
    QList<std::optional<QString>> names;
    for (qsizetype i = 0; i < atoms.size(); ++i) {
        if (cookies[i]) {
            auto reply = xcbReply(xcb_get_atom_name_reply(connection_, *cookies[i], nullptr));
            if (reply) {
                const QString name = QString::fromUtf8(xcb_get_atom_name_name(reply.get()),
                                                       xcb_get_atom_name_name_length(reply.get()));
                names_.insert(atoms[i], name);
                atoms_.insert(name, atoms[i]);
            }
        }
        const auto known = names_.constFind(atoms[i]);
        names.append(known != names_.cend() ? std::optional<QString>(*known) : std::nullopt);
    }
    return names;
}

std::optional<xcb_timestamp_t> XcbConnection::serverTime(QDeadlineTimer deadline)
{
    // A stamp left from an earlier call would end the wait at once with an old time.
    stamp_.reset();
    // Appending nothing changes nothing but still reports the change, with the server's time.
    xcb_change_property(connection_, XCB_PROP_MODE_APPEND, window_, stampAtom_, XCB_ATOM_STRING, 8, 0, nullptr);
    if (!waitUntil([this] { return stamp_.has_value(); }, deadline))
        return std::nullopt;
    return stamp_;
}

bool XcbConnection::roundTrip()
{
    // The reply only brings earlier events into xcb's queue; the handler sees them at the next
    // dispatch().
    auto reply = xcbReply(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    return reply != nullptr;
}

void XcbConnection::dispatch()
{
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        deliver(*event);
        free(event);
    }
}

bool XcbConnection::waitUntil(const std::function<bool()>& done, QDeadlineTimer deadline)
{
    xcb_flush(connection_);
    for (;;) {
        // Waiting for a reply can leave events in xcb's own queue, where poll() on the socket
        // would not see them, so the queue is emptied before each sleep. Testing `done` ahead of
        // the deadline lets an answer that is already here count even when time is up.
        dispatch();
        if (done())
            return true;
        if (broken() || interrupted_ || deadline.hasExpired())
            return false;
        pollfd fds[] = {{xcb_get_file_descriptor(connection_), POLLIN, 0}, {wake_, POLLIN, 0}};
        // With 2500 ms left and nothing arriving, the sleeps are about 1000, 1000 and 500 ms. The
        // cap also bounds how long an interrupt goes unnoticed when no eventfd could be made.
        const qint64 left = deadline.isForever() ? 1000 : std::clamp<qint64>(deadline.remainingTime(), 0, 1000);
        poll(fds, wake_ >= 0 ? 2 : 1, int(left));
    }
}

void XcbConnection::interrupt()
{
    // Set before the write, so that a wait woken by it finds the flag. Neither is ever reset: the
    // connection stays interrupted.
    interrupted_ = true;
    if (wake_ >= 0) {
        const quint64 one = 1;
        [[maybe_unused]] const auto written = write(wake_, &one, sizeof one);
    }
}

void XcbConnection::deliver(const xcb_generic_event_t& event)
{
    // The mask drops the top bit, which marks events that a client sent with SendEvent.
    if ((event.response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
        const auto& change = reinterpret_cast<const xcb_property_notify_event_t&>(event);
        if (change.window == window_ && change.atom == stampAtom_) {
            stamp_ = change.time;
            return;
        }
    }
    if (handler_)
        handler_(event);
}

} // namespace mendra
