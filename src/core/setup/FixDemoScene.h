#pragma once
#include "setup/FixDemo.h"

#include <QList>
#include <QString>

#include <optional>

namespace mendra {

// One item of a mock text box's word flow: a word of the demonstration sentence in one of its looks.
struct SceneWord {
    enum class Form {
        plain,     // `text` as typed, no mark; also a word still being typed
        marked,    // a typo with its dotted underline in the typo colour
        resolving, // the typo turning into `fix` letter by letter, at `progress`
        flipping,  // the typo rising and fading while `fix` rises into place, at `progress` (eased)
        fixed,     // the settled fix
        struck,    // the typo struck through; the fix follows as an item of its own
    };
    Form form = Form::plain;
    int word = 0; // its index in FixDemo::words()
    QString text;
    QString fix;
    double progress = 0;
    bool operator==(const SceneWord&) const = default;

    // Where the two layers of a flipping word stand at eased progress t: the typo rises 4 points as it fades, the
    // fix rises into place from 4 points below.
    struct Flip {
        double typoOpacity, typoY, fixOpacity, fixY;
    };
    static Flip flip(double t);
};

// The "Fixed" badge at how far it has come in (0 hidden, 1 shown): it fades in as it slides 4 points rightward
// into place.
struct SceneBadge {
    double opacity = 0;
    double x = -4;
    static SceneBadge at(double shown);
    bool operator==(const SceneBadge&) const = default;
};

// The looping demonstration on the permission step: a sentence typed with mistakes in a mock text box, the user's
// trigger key pressed, the mistakes turning into their fixes, and a "Fixed" badge. Every picture is a function of
// the time since the scene first showed.
namespace FixDemoScene {

inline constexpr double width = 360;
// At most this many pictures a second while it plays.
inline constexpr int framesPerSecond = 30;
// The badge's fade and slide when it comes and goes.
inline constexpr double badgeSeconds = 0.24;

// Whether the scene redraws over time: not at a pinned instant, not when it may not animate, not under reduced
// motion.
bool plays(std::optional<double> pinned, bool animate, bool reduceMotion);
// The frame shown: at the pinned seconds since the start; the finished still when it does not play; else at
// `elapsed` seconds.
FixDemo::Frame frame(std::optional<double> pinned, bool animate, bool reduceMotion, double elapsed);
// The badge `seconds` into the scene showing `frame`: it comes in over badgeSeconds once the fixes stand, and
// goes out over as long when the box empties for the next round; the still shows it whole.
SceneBadge badge(const FixDemo::Frame& frame, double seconds);

// The mock box's items: words not typed yet have none, a typo typed whole is marked, then flips to its fix.
QList<SceneWord> words(const FixDemo::Frame& frame);

// The word that leads the key row: the first word of the gesture sentence, or "Press" when it has none.
QString leadWord(const QString& keyLine);
QString accessibilityLabel(const QString& keyLine);

} // namespace FixDemoScene
} // namespace mendra
