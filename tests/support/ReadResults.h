#pragma once
#include "fix/SelectionReader.h"

#include <optional>

namespace mendra::fakes {

// The refusal a read failed with; nothing for a read that succeeded or failed otherwise.
inline std::optional<SelectionReadError> errorOf(const SelectionRead& result)
{
    return result ? std::nullopt : result.error().readError();
}

} // namespace mendra::fakes
