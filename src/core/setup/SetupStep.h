#pragma once
#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace mendra {

// Where setup stands. Stored by raw value ("move" never is); later steps compare greater.
enum class SetupStep { move, permission, shortcut, tryIt, done };

inline constexpr std::array<SetupStep, 5> allSetupSteps{SetupStep::move, SetupStep::permission, SetupStep::shortcut,
                                                        SetupStep::tryIt, SetupStep::done};

QString rawValue(SetupStep step);
// Nothing for any string but the five raw values.
std::optional<SetupStep> setupStepFromRaw(const QString& raw);

namespace SetupSteps {

// A step's position: move 0 ... done 4.
constexpr int order(SetupStep step)
{
    return static_cast<int>(step);
}
constexpr SetupStep later(SetupStep a, SetupStep b)
{
    return order(a) >= order(b) ? a : b;
}

// The steps the breadcrumb shows.
inline constexpr std::array<SetupStep, 3> stages{SetupStep::permission, SetupStep::shortcut, SetupStep::tryIt};
// "Permission", "Shortcut", "Try it"; nothing for move and done.
std::optional<QString> stageTitle(SetupStep step);

} // namespace SetupSteps
} // namespace mendra
