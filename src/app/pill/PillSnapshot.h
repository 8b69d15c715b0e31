#pragma once
#include "shell/PillState.h"
#include "views/ViewSnapshot.h"

#include <QImage>
#include <QList>
#include <QString>

#include <optional>

class QQmlEngine;

// The pill drawn off screen in one state with its animations pinned: for the render tool, its tests and docs.
namespace mendra::PillSnapshot {

struct Pins {
    // Progress of the check mark and the rolling count, 0...1.
    double settle = 1;
    // The working dots' clock in seconds; nothing shows them standing still.
    std::optional<double> dotsTime;
    bool reduceMotion = false;
    // As a compositor shows it (with its shadow), or cut to the capsule as on a display without one.
    bool composited = true;
};

// The whole panel, transparent around the capsule.
using Snapshot = ViewSnapshot::Snapshot;

// One sample of every state, each with a short file-name-friendly name ("done-3", "copied-clipboard", ...).
QList<std::pair<QString, PillState>> sampleStates();

// The engine must have the Mendra.Ui module and a view context.
Snapshot render(QQmlEngine& engine, const PillState& state, const Pins& pins);

} // namespace mendra::PillSnapshot
