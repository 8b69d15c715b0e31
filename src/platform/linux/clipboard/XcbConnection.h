#pragma once
#include <QDeadlineTimer>
#include <QHash>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include <xcb/xcb.h>

class QSocketNotifier;

namespace mendra {

// A private xcb connection with one hidden window of its own, whose events are handled on the thread that
// opened it: as they arrive (a socket notifier), and within the bounded waits of a caller that needs an answer
// from another client. Atom names are interned and looked up once each. That thread only.
class XcbConnection {
public:
    using Handler = std::function<void(const xcb_generic_event_t&)>;

    // Nothing when DISPLAY names no reachable X server.
    static std::unique_ptr<XcbConnection> open();
    ~XcbConnection();
    XcbConnection(const XcbConnection&) = delete;
    XcbConnection& operator=(const XcbConnection&) = delete;

    xcb_connection_t* get() const { return connection_; }
    xcb_window_t window() const { return window_; }
    xcb_window_t root() const { return root_; }
    bool broken() const;
    // The longest request the server takes, in bytes.
    quint32 maxRequestBytes() const;

    xcb_atom_t atom(const QString& name);
    // Many atoms with one round trip for all that are not known yet.
    QList<xcb_atom_t> atoms(const QStringList& names);
    // The name of an atom another client chose; nothing when the server knows no such atom.
    std::optional<QString> atomName(xcb_atom_t atom);
    // Names of many atoms with one round trip for all that are not known yet.
    QList<std::optional<QString>> atomNames(const QList<xcb_atom_t>& atoms);

    // Every event but the connection's own timestamp probes goes to the handler.
    void setHandler(Handler handler) { handler_ = std::move(handler); }

    // A server time taken now: the time of a property change on the hidden window. Nothing when it does not
    // come back before the deadline.
    std::optional<xcb_timestamp_t> serverTime(QDeadlineTimer deadline);
    // Waits for the server to answer a request, so that every event it sent before is queued here.
    bool roundTrip();
    // Hands every event already read (and any waiting on the socket) to the handler.
    void dispatch();
    // Reads and hands on events until `done` holds or the deadline passes; true when it held.
    bool waitUntil(const std::function<bool()>& done, QDeadlineTimer deadline);
    // Any thread: ends the wait under way, and every later one, at once. For a connection whose thread is to
    // stop in the middle of a long read.
    void interrupt();

private:
    XcbConnection(xcb_connection_t* connection, xcb_window_t root);
    void deliver(const xcb_generic_event_t& event);

    xcb_connection_t* connection_;
    xcb_window_t root_;
    xcb_window_t window_ = XCB_NONE;
    xcb_atom_t stampAtom_ = XCB_NONE;
    std::optional<xcb_timestamp_t> stamp_;
    Handler handler_;
    std::unique_ptr<QSocketNotifier> notifier_;
    int wake_ = -1; // an eventfd that interrupt() writes to, beside the socket in every wait
    std::atomic<bool> interrupted_ = false;
    QHash<QString, xcb_atom_t> atoms_;
    QHash<xcb_atom_t, QString> names_;
};

// Takes a reply that xcb allocated.
template<typename T>
using XcbReply = std::unique_ptr<T, decltype(&free)>;

template<typename T>
XcbReply<T> xcbReply(T* reply)
{
    return XcbReply<T>(reply, &free);
}

} // namespace mendra
