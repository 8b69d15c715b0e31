#pragma once
#include "probe/ProbeReport.h"

namespace mendra::testing {

// A completed report with every member and every optional member set, within the format's vocabulary.
ProbeReport fullProbeReport();

} // namespace mendra::testing
