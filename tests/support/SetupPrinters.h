#pragma once
#include "setup/SetupEffect.h"
#include "setup/SetupStep.h"

#include <ostream>

// Lets GoogleTest name setup steps and effects in failure messages.
namespace mendra {

inline void PrintTo(SetupStep step, std::ostream* os)
{
    *os << rawValue(step).toStdString();
}

inline void PrintTo(const SetupEffect& effect, std::ostream* os)
{
    *os << effect.description().toStdString();
}

} // namespace mendra
