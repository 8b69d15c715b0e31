/*
 * Computes how the setup breadcrumb looks at one moment of a step change, from the two steps, the
 * progress and the measured label rectangles. rule() places the underline and capsule() turns it
 * into a shape, while stage() styles a label by its order against the current step. The Breadcrumb
 * functions choose the starting step and whether the change plays.
 */
#include "setup/BreadcrumbRow.h"

#include "shell/Motion.h"

#include <algorithm>

namespace mendra {

namespace {

std::optional<int> position(std::span<const SetupStep> stages, SetupStep step)
{
    const auto it = std::find(stages.begin(), stages.end(), step);
    if (it == stages.end())
        return std::nullopt;
    return int(it - stages.begin());
}

// Nothing comes back for a missing step, a step outside the stages, or a label whose bounds are
// not in the map.
std::optional<QRectF> rectOf(const BreadcrumbRow::Bounds& bounds, std::span<const SetupStep> stages,
                             std::optional<SetupStep> step)
{
    if (!step)
        return std::nullopt;
    const auto at = position(stages, *step);
    if (!at || !bounds.contains(*at))
        return std::nullopt;
    return bounds.value(*at);
}

} // namespace

void BreadcrumbRow::reduce(Bounds& value, const Bounds& next)
{
    for (auto it = next.begin(); it != next.end(); ++it)
        value.insert(it.key(), it.value());
}

std::optional<BreadcrumbRow::Rule> BreadcrumbRow::rule(const Bounds& bounds, std::span<const SetupStep> stages) const
{
    const double c = Motion::curve(progress);
    const auto now = rectOf(bounds, stages, current);
    if (const auto before = rectOf(bounds, stages, from)) {
        const QRectF f = *before;
        if (now) {
            // Halfway along the curve, centre 40 and width 60 going to centre 140 and width 80
            // gives centre 90 and width 70.
            const QRectF r = *now;
            return Rule{f.center().x() + c * (r.center().x() - f.center().x()), f.width() + c * (r.width() - f.width()),
                        r.bottom(), 1};
        }
        return Rule{f.center().x(), f.width(), f.bottom(), 1 - c};
    }
    if (!now)
        return std::nullopt;
    // With no starting step the full underline shows at once; a starting step without a rectangle
    // lets it grow.
    const double e = from ? c : 1;
    return Rule{now->center().x(), now->width() * e, now->bottom(), e};
}

QRectF BreadcrumbRow::capsule(const Rule& rule)
{
    constexpr double height = 1.5;
    constexpr double below = 4 + 1;
    // For maxY 20 the centre lies at 25, so the top is 24.25.
    return {rule.midX - rule.width / 2, rule.maxY + below - height / 2, rule.width, height};
}

BreadcrumbRow::Stage BreadcrumbRow::stage(SetupStep step) const
{
    Stage look;
    look.title = SetupSteps::stageTitle(step).value_or(QString());
    look.done = current == SetupStep::done || SetupSteps::order(step) < SetupSteps::order(current);
    // At progress 0.475 the curve is given 0.5; stages finished earlier keep a whole mark.
    if (look.done)
        look.check = from == step ? Motion::curve((progress - 0.15) / 0.65) : 1;
    look.semibold = step == current;
    look.tone = step == current ? Tone::ink : look.done ? Tone::inkSoft : Tone::fieldLine;
    return look;
}

namespace Breadcrumb {

std::optional<SetupStep> start(std::optional<SetupStep> from, std::optional<SetupStep> previous)
{
    return from ? from : previous;
}

std::optional<double> fixedProgress(std::optional<double> progress, bool hasStart, bool animate)
{
    if (progress)
        return progress;
    if (hasStart && animate)
        return std::nullopt;
    return 1.0;
}

QString accessibilityLabel(SetupStep current)
{
    if (const auto title = SetupSteps::stageTitle(current))
        return QStringLiteral("Setup: ") + *title;
    return QStringLiteral("Setup");
}

} // namespace Breadcrumb
} // namespace mendra
