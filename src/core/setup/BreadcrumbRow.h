#pragma once
#include "setup/SetupStep.h"

#include <QMap>
#include <QRectF>
#include <QString>

#include <optional>
#include <span>

namespace mendra {

// One frame of the setup breadcrumb ("Permission › Shortcut › Try it") at a progress of its step change: how each
// stage label looks, and where the underline stands as it glides from the step it came from.
struct BreadcrumbRow {
    SetupStep current = SetupStep::move;
    std::optional<SetupStep> from;
    double progress = 1;

    // Each stage label's rectangle in the row, by its position in the stage list. Merging keeps the later report
    // of a position.
    using Bounds = QMap<int, QRectF>;
    static void reduce(Bounds& value, const Bounds& next);

    // The underline: centred at midX, `width` wide, its label's bottom at maxY, drawn at `opacity`.
    struct Rule {
        double midX = 0;
        double width = 0;
        double maxY = 0;
        double opacity = 1;
        bool operator==(const Rule&) const = default;
    };
    // It slides and stretches between stages, grows in from the middle of a stage when the row comes from no
    // stage, and fades out under the stage it leaves when no stage is current.
    std::optional<Rule> rule(const Bounds& bounds, std::span<const SetupStep> stages = SetupSteps::stages) const;
    // The capsule drawn for a rule: 1.5 high, centred 5 below the label's bottom.
    static QRectF capsule(const Rule& rule);

    enum class Tone { ink, inkSoft, fieldLine };
    struct Stage {
        QString title;
        bool done = false;
        double check = 0; // how much of its check mark is drawn, when done
        bool semibold = false;
        Tone tone = Tone::fieldLine;
        bool operator==(const Stage&) const = default;
    };
    // The label of `stage`: set darker and bolder when current; with a check mark once done, the stage just
    // finished drawing its mark between 15 % and 80 % of the change.
    Stage stage(SetupStep stage) const;
};

// The breadcrumb around its rows: which step a change plays from, whether it plays, and how it is read out.
namespace Breadcrumb {

inline constexpr double duration = 0.42;

// The step to play from: the given one, else the step that was current before the last change.
std::optional<SetupStep> start(std::optional<SetupStep> from, std::optional<SetupStep> previous);
// The progress to draw at instead of playing: the given one; else none (it plays) when there is a step to play
// from and animation is allowed; else 1.
std::optional<double> fixedProgress(std::optional<double> progress, bool hasStart, bool animate);
// "Setup: " and the stage's title; "Setup" on the move and done steps.
QString accessibilityLabel(SetupStep current);

} // namespace Breadcrumb
} // namespace mendra
