#pragma once
#include "probe/ProbeReport.h"
#include "probe/ProbeRig.h"

#include <QCoroTask>

namespace mendra::BoxProbe {

inline constexpr int keysReleasedPollMs = 20;
inline constexpr int keysReleasedLimitMs = 2000;

// Examines the focused text box of the rig's application and reports what it found. Drives the whole-box capture
// of a fix over recording wrappers: nothing is pasted or written into the box or onto the clipboard; a secure or
// sensitive box is refused before any key is pressed. Never fails: every ending is a report with its status.
QCoro::Task<ProbeReport> run(ProbeRig rig);

} // namespace mendra::BoxProbe
