#pragma once
#include "setup/FixDemoScene.h"

#include <QList>
#include <QString>

namespace mendra {

// The picture of the done step, played once: the demonstration sentence whole with its typos marked, the trigger
// key pressed once, the typos healing one after another, and the "Fixed" badge. A function of its progress p from
// 0 to 1.
namespace DoneHeal {

inline constexpr double duration = 1.32;
inline constexpr double width = 360;

struct Scene {
    QList<SceneWord> words; // one item per word of the sentence
    bool keyDown = false;   // the last key cap is pressed
    SceneBadge badge;
    bool operator==(const Scene&) const = default;
};

// Typo number k (from 0) heals from its start, 0.1 after the one before, over 0.42 of the play, but
// never past its end: a late typo takes what is left, so every word has settled at p = 1.
struct Span {
    double start = 0;
    double length = 0;
};
Span change(int k);

Scene scene(double p);

QString accessibilityLabel(const QString& keyLine);

} // namespace DoneHeal
} // namespace mendra
