#pragma once
#include <QList>
#include <QString>

#include <optional>

namespace mendra {

// The looping demonstration of what the program does: a sentence is typed with typos, the trigger key goes down,
// the typos turn into their fixes and a check mark shows. Every frame is a function of time alone, so a view can
// draw any instant without timers of its own.
namespace FixDemo {

struct Word {
    QString word;
    std::optional<QString> fix; // a typo has one
};

// Sixteen words: an English half with typos, then a Dutch half that a fix leaves alone.
const QList<Word>& words();
// The words as typed, and as fixed, joined by single spaces.
const QString& before();
const QString& after();

// The loop, in seconds.
inline constexpr double duration = 6;
inline constexpr double typingEnds = 2.6;
inline constexpr double keyDownAt = 3.2;
inline constexpr double keyUpAt = 3.6;
inline constexpr double flipEnds = 3.9;

struct Frame {
    int typed = 0;       // characters of `before` shown
    bool keyDown = false; // the trigger keycap is pressed
    double flip = 0;     // 0 to 1: the typos turning into their fixes
    bool tick = false;   // the check mark shows
    bool still = false;  // the still picture shown under reduced motion
    bool operator==(const Frame&) const = default;
};

// The frame `seconds` after the demonstration started; under reduced motion, the finished still whatever the time.
Frame frame(double seconds, bool reduceMotion);
Frame frame(double start, double now, bool reduceMotion);
// The visible part of word `index` (0 to 15) once `typed` characters of `before` are shown.
QString shown(int index, int typed);

} // namespace FixDemo
} // namespace mendra
