/*
 * Translates setup steps to and from their stored text and gives the breadcrumb its titles.
 */
#include "setup/SetupStep.h"

namespace mendra {

QString rawValue(SetupStep step)
{
    switch (step) {
    case SetupStep::move:
        return QStringLiteral("move");
    case SetupStep::permission:
        return QStringLiteral("permission");
    case SetupStep::shortcut:
        return QStringLiteral("shortcut");
    case SetupStep::tryIt:
        return QStringLiteral("tryIt");
    case SetupStep::done:
        return QStringLiteral("done");
    }
    // Only a value outside the enum gets here. Leaving out a default label lets the compiler warn
    // when a new step has no case.
    return {};
}

std::optional<SetupStep> setupStepFromRaw(const QString& raw)
{
    // Comparing against `rawValue` keeps both directions in agreement. The match is exact, so
    // "tryit" finds nothing.
    for (const SetupStep step : allSetupSteps)
        if (rawValue(step) == raw)
            return step;
    return std::nullopt;
}

namespace SetupSteps {

std::optional<QString> stageTitle(SetupStep step)
{
    switch (step) {
    case SetupStep::permission:
        return QStringLiteral("Permission");
    case SetupStep::shortcut:
        return QStringLiteral("Shortcut");
    case SetupStep::tryIt:
        return QStringLiteral("Try it");
    case SetupStep::move:
    case SetupStep::done:
        break;
    }
    return std::nullopt;
}

} // namespace SetupSteps
} // namespace mendra
