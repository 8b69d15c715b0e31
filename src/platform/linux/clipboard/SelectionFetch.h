#pragma once
#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>

#include <limits>
#include <optional>

#include <xcb/xcb.h>

namespace mendra {

class XcbConnection;

// Asks a selection's owner for targets and reads the answers, large answers in increments (INCR). Several
// targets are asked for at once, each into a property of its own, so that the owner's turns overlap instead
// of following one another; each answer is taken as it comes. Every wait bounds how long the owner may go
// without moving any request on; an owner that refuses a target, never answers it or stops half way gives
// nothing for it, and what it did give is kept. Properties come from a ring at least twice as large as any
// batch, so a late answer to an abandoned request cannot pass for the answer to a later one. The thread of its
// connection only.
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
    // The same for every target at once (each once: targets are distinct), answers in the targets' order. The
    // requests go in that order, so an owner that hangs on one has answered those before it. A wait ends
    // `step` after the owner last moved any request on. Once what came is more than `maxBytes`, what has not
    // come whole is given up.
    QList<std::optional<Answer>> fetchAll(const QList<xcb_atom_t>& targets, xcb_timestamp_t time, int stepMs,
                                          QDeadlineTimer total,
                                          qint64 maxBytes = std::numeric_limits<qint64>::max());

    void notified(const xcb_selection_notify_event_t& event);
    void propertyChanged(const xcb_property_notify_event_t& event);
    // Hands an event of the connection to whichever of the two it is; others are left alone.
    void handle(const xcb_generic_event_t& event);

private:
    struct Pending {
        xcb_atom_t target = XCB_NONE;
        xcb_atom_t property = XCB_NONE;
        std::optional<xcb_atom_t> answeredIn; // the property named by the owner's notice; None for a refusal
        bool incremental = false;             // the answer comes in increments, `whole` so far
        int newValues = 0;                    // increments written since the last read
        bool done = false;
        std::optional<Answer> answer;
        Answer whole;
    };

    // Whether a request has something to take: a notice not yet handled, or an increment.
    static bool ready(const Pending& request);
    // Takes what each ready request has; true when any request moved on.
    bool advance();
    // The bytes taken so far by the batch in flight.
    qint64 held() const;
    // Reads and deletes each property, the first part of all of them with one round trip; nothing for one that
    // cannot be read.
    QList<std::optional<Answer>> take(const QList<xcb_atom_t>& properties);
    // The properties for a batch of `count`, the ring grown first when it is short.
    QList<xcb_atom_t> properties(qsizetype count);
    void grow(qsizetype size);
    QDeadlineTimer stepDeadline(int stepMs, QDeadlineTimer total) const;

    XcbConnection& connection_;
    xcb_atom_t selection_;
    QList<xcb_atom_t> ring_;
    qsizetype next_ = 0;
    xcb_timestamp_t time_ = XCB_CURRENT_TIME; // of the batch in flight
    QList<Pending> pending_;
};

} // namespace mendra
