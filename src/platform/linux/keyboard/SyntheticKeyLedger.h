#pragma once
#include <QList>
#include <QtGlobal>

#include <functional>

namespace mendra {

// Which key events on the desktop are this program's own synthetic strokes. The X server reports synthetic and
// real key events alike to whoever watches the keyboard, so the key stroker notes every event before it posts
// it, and the key monitor, for each key event it sees, claims the matching note: a claimed event is ours and
// is not taken for a gesture of the user. A note that nobody claims is forgotten after `lifetimeMs`. One
// ledger is shared by the stroker and the monitor of the process. GUI thread only.
class SyntheticKeyLedger {
public:
    static constexpr qint64 lifetimeMs = 1000;
    // Monotonic milliseconds.
    using Clock = std::function<qint64()>;

    // Without a clock, the system's monotonic clock.
    explicit SyntheticKeyLedger(Clock clock = {});

    // The stroker is about to post a press or a release of the key with this X key code.
    void noted(quint8 keyCode, bool press);
    // True, and the note is used up, when an event of this key and direction was noted and not yet claimed.
    bool claim(quint8 keyCode, bool press);
    // Notes not claimed yet.
    int pending();

private:
    struct Note {
        quint8 keyCode;
        bool press;
        qint64 at;
    };
    void forgetOld();

    Clock clock_;
    QList<Note> notes_;
};

} // namespace mendra
