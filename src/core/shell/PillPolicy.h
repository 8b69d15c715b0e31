#pragma once
#include "shell/PillState.h"

#include <QtGlobal>

namespace mendra::PillPolicy {

// How long a running fix waits before it shows the working pill while "Show status" is off.
inline constexpr qint64 workingFailsafeMs = 2000;

// The state to put on screen: with "Show status" off the progress and success notices are not shown (hidden);
// refusals, errors and hints always are.
PillState present(const PillState& state, bool showStatus);

} // namespace mendra::PillPolicy
