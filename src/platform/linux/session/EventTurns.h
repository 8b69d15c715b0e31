#pragma once
#include <QObject>

#include <optional>

namespace mendra {

// The turns of the GUI thread's event loop, counted as events are delivered. What was read of another program
// within one turn may stand for the rest of it: nothing of ours runs between two events, a change that reaches
// us comes with an event (a focus change, a timer, an answer), and whatever happened meanwhile is read afresh
// at the next turn. A change this program makes itself (a write into a box, a key stroke) ends the turn at once.
// Without an application object every read is a turn of its own. GUI thread only.
class EventTurns final : public QObject {
public:
    EventTurns();
    ~EventTurns() override;
    EventTurns(const EventTurns&) = delete;
    EventTurns& operator=(const EventTurns&) = delete;

    // The turn now; a later turn has a larger number.
    quint64 current() const;
    // This program has just changed what others show: what was read before counts as old.
    void next() { ++turn_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool counting_ = false;
    mutable quint64 turn_ = 0;
};

// One value read from another program, kept for the turn it was read in.
template <typename T>
class TurnCache {
public:
    // The value of this turn, read with `read` when there is none yet.
    template <typename Read>
    const T& get(const EventTurns* turns, Read&& read)
    {
        const quint64 now = turns ? turns->current() : 0;
        if (!turns || !value_ || turn_ != now) {
            value_ = read();
            turn_ = now;
        }
        return *value_;
    }
    void clear() { value_.reset(); }

private:
    std::optional<T> value_;
    quint64 turn_ = 0;
};

} // namespace mendra
