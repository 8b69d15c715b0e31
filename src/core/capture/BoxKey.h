#pragma once

namespace mendra {

// The synthetic keys of the clipboard routes.
enum class BoxKey { selectAll, copy, paste, rightArrow };

} // namespace mendra
