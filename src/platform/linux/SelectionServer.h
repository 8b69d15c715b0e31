#pragma once
#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QString>
#include <QTimer>

#include <xcb/xcb.h>

namespace mendra {

class XcbConnection;

// Owns a selection for this program and hands its data to whoever asks: the TARGETS list, TIMESTAMP,
// MULTIPLE, and every offered target, large ones in increments (INCR) so that any size passes the server's
// request limit. Transfers whose reader stops taking increments are dropped after a while. GUI thread only.
class SelectionServer {
public:
    // Target name to bytes, served exactly as given.
    using Offers = QMap<QString, QByteArray>;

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
    bool own(const Offers& offers, xcb_timestamp_t time);
    // Stops serving (another client took the selection, or it was given up).
    void disown();
    bool serving() const { return serving_; }
    const Offers& offers() const { return offers_; }
    int transfersInFlight() const { return int(transfers_.size()); }
    // How many requests for an offered target (data, not the TARGETS list or the like) were served so far.
    qint64 dataServed() const { return dataServed_; }

    void request(const xcb_selection_request_event_t& event);
    void cleared(const xcb_selection_clear_event_t& event);
    // A property change on another client's window: the reader took an increment.
    void propertyChanged(const xcb_property_notify_event_t& event);

private:
    struct Transfer {
        xcb_window_t requestor;
        xcb_atom_t property;
        xcb_atom_t type;
        QByteArray data;
        qsizetype sent = 0;
        bool finished = false; // the closing empty increment is out
        QElapsedTimer idle;
    };

    // Puts one target on the requestor's property; false when it is not offered.
    bool serve(xcb_window_t requestor, xcb_atom_t target, xcb_atom_t property);
    bool serveMultiple(xcb_window_t requestor, xcb_atom_t property);
    void notify(const xcb_selection_request_event_t& event, xcb_atom_t property);
    void sendIncrement(Transfer& transfer);
    void dropStale();
    void forget(qsizetype index);
    int incrementSize() const;

    XcbConnection& connection_;
    xcb_atom_t selection_;
    bool serving_ = false;
    Offers offers_;
    xcb_timestamp_t time_ = XCB_CURRENT_TIME;
    QList<Transfer> transfers_;
    QTimer sweep_;
    qint64 dataServed_ = 0;
};

} // namespace mendra
