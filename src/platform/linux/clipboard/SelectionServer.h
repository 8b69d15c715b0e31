#pragma once
#include "capture/PasteboardSnapshot.h"
#include "clipboard/ClientProcesses.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QTimer>

#include <atomic>
#include <memory>

#include <xcb/xcb.h>

namespace mendra {

class XcbConnection;

// Owns a selection for this program and hands its data to whoever asks: the TARGETS list, TIMESTAMP,
// MULTIPLE, and every offered target, large ones in increments (INCR) so that any size passes the server's
// request limit. Transfers whose reader stops taking increments are dropped after a while. Each request for data
// is counted for the process the X server names for the client that asks (one round trip, asked every time: a
// client's slot goes to the next client once it leaves). It runs on the thread of its connection
// (SelectionServerThread); what it serves and how much it served may be read from any thread.
class SelectionServer {
public:
    // Target name to bytes, served exactly as given.
    using Offers = QMap<QString, QByteArray>;
    // How targets are listed and answered where that was recorded (a clipboard put back): in this order, each
    // under its type and in units of its format. Others follow in name order, each under its own name in bytes.
    using Forms = QList<PasteboardSnapshot::Form>;
    // What is served: never changed once given out.
    struct Served {
        Offers offers;
        Forms forms;

        // The targets in the order they are listed.
        QStringList targets() const;
        // The form `target` is answered in; its own name and bytes when none was recorded.
        PasteboardSnapshot::Form formOf(const QString& target) const;
    };

    // A transfer larger than this goes in increments of this size.
    static constexpr int incrementBytes = 256 * 1024;
    // An increment not taken within this time ends its transfer.
    static constexpr int staleTransferMs = 5000;

    SelectionServer(XcbConnection& connection, xcb_atom_t selection);
    ~SelectionServer();
    SelectionServer(const SelectionServer&) = delete;
    SelectionServer& operator=(const SelectionServer&) = delete;

    // Takes the selection at `time` to serve `offers`; true when the server then names this program's window
    // as the owner. A take that did not hold leaves nothing served.
    bool own(const Offers& offers, const Forms& forms, xcb_timestamp_t time);
    // Leaves the selection without an owner at `time`, whoever owned it; true when the server then names none.
    bool clear(xcb_timestamp_t time);
    // Stops serving (another client took the selection, or it was given up).
    void disown();

    // Any thread: what is served now, never changed once given out; nothing while nothing is served.
    std::shared_ptr<const Served> served() const;
    std::shared_ptr<const Offers> offers() const;
    bool serving() const { return served() != nullptr; }
    // Any thread: how many requests for an offered target (data, not the TARGETS list or the like) were served
    // so far.
    qint64 dataServed() const { return dataServed_.load(); }
    // Any thread: those of them made by process `pid`, and by clients whose process could not be told. A count
    // that only grows while `pid` reads.
    qint64 dataServedTo(qint32 pid) const;
    // How many processes' counts are kept: the longest unserved go first. A process whose count goes has read
    // before, so a count that falls back only ever tells of a read that was made.
    static constexpr int keptProcesses = 1024;

    void request(const xcb_selection_request_event_t& event);
    void cleared(const xcb_selection_clear_event_t& event);
    // A property change on another client's window: the reader took an increment.
    void propertyChanged(const xcb_property_notify_event_t& event);

private:
    struct Transfer {
        xcb_window_t requestor;
        xcb_atom_t property;
        xcb_atom_t type;
        int format;
        QByteArray data;
        qsizetype sent = 0;
        bool finished = false; // the closing empty increment is out
        QElapsedTimer idle;
    };

    // The client that asks, and how many targets' data it was given by one request.
    struct Requestor {
        xcb_window_t window;
        int dataServed = 0;
    };
    // Puts one target on the requestor's property; false when it is not offered.
    bool serve(Requestor& requestor, xcb_atom_t target, xcb_atom_t property);
    bool serveMultiple(Requestor& requestor, xcb_atom_t property);
    // Counts what one request was served for the process the server named, nothing when it could not.
    void countServed(const Requestor& requestor, std::optional<qint32> process);
    void notify(const xcb_selection_request_event_t& event, xcb_atom_t property);
    void sendIncrement(Transfer& transfer);
    void dropStale();
    void forget(qsizetype index);
    int incrementSize() const;

    void publish(std::shared_ptr<const Served> served);

    XcbConnection& connection_;
    xcb_atom_t selection_;
    // Written on this server's thread alone, under the lock; read there without it.
    std::shared_ptr<const Served> served_;
    mutable QMutex published_;
    xcb_timestamp_t time_ = XCB_CURRENT_TIME;
    QList<Transfer> transfers_;
    QTimer sweep_;
    std::atomic<qint64> dataServed_ = 0;
    ClientProcesses processes_;
    struct ProcessCount {
        qint64 count = 0;
        qint64 last = 0; // the total served at its last read
    };
    mutable QMutex counted_;
    QHash<qint32, ProcessCount> servedTo_; // under counted_
    qint64 servedUntold_ = 0;         // under counted_
};

} // namespace mendra
