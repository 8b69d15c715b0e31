#pragma once
#include "views/ViewSnapshot.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QQmlEngine;

namespace mendra {
class KeepHUDModel;
}

// The "Keep mine" card drawn off screen in one state with its run pinned: for the renderer of views, its tests
// and docs.
namespace mendra::KeepHUDSnapshot {

struct Sample {
    QString name; // file-name friendly
    // Puts the state on the model, as the controller and the view's buttons would.
    std::function<void(KeepHUDModel&)> fill;
};

struct Pins {
    // The rows' run, 0...1; nothing plays it (a render then shows its first frame).
    std::optional<double> progress = 1;
    bool animate = true;
    bool reduceMotion = false;
    // As a compositor shows it (with its shadow), or cut to the card as on a display without one.
    bool composited = true;
};

// One sample of each state: one row, three rows, five changes, a note with rows, kept rows, a note alone, long
// words.
QList<Sample> samples();

// The engine must have the Mendra.Ui module and a view context.
ViewSnapshot::Snapshot render(QQmlEngine& engine, const Sample& sample, const Pins& pins);

} // namespace mendra::KeepHUDSnapshot
