#pragma once
#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>

#include <optional>

#include <xcb/xcb.h>

namespace mendra {

class XcbConnection;

// Asks a selection's owner for one target at a time and reads the answer, large answers in increments (INCR).
// Every step waits a bounded time for the owner; an owner that refuses, never answers or stops half way gives
// nothing. Each request uses a property of its own from a small ring, so a late answer to an abandoned request
// cannot pass for the answer to a later one. GUI thread only.
class SelectionFetch {
public:
    struct Answer {
        xcb_atom_t type = XCB_NONE;
        int format = 8;
        QByteArray data;
    };

    SelectionFetch(XcbConnection& connection, xcb_atom_t selection);

    // The owner's data for `target`, asked at server time `time`. Each wait for the owner ends at `step` after
    // it began, and every wait ends at `total`.
    std::optional<Answer> fetch(xcb_atom_t target, xcb_timestamp_t time, int stepMs, QDeadlineTimer total);

    void notified(const xcb_selection_notify_event_t& event);
    void propertyChanged(const xcb_property_notify_event_t& event);

private:
    struct Pending {
        xcb_atom_t target = XCB_NONE;
        xcb_atom_t property = XCB_NONE;
        xcb_timestamp_t time = XCB_CURRENT_TIME;
        std::optional<xcb_atom_t> answeredIn; // the property named by the owner's notice; None for a refusal
        int newValues = 0;                    // increments written since the last read
    };

    // Reads and deletes the property; nothing when it cannot be read.
    std::optional<Answer> take(xcb_atom_t property);
    QDeadlineTimer stepDeadline(int stepMs, QDeadlineTimer total) const;

    XcbConnection& connection_;
    xcb_atom_t selection_;
    QList<xcb_atom_t> ring_;
    int next_ = 0;
    std::optional<Pending> pending_;
};

} // namespace mendra
