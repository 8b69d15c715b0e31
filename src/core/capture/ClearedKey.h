#pragma once
#include "capture/BoxKey.h"

namespace mendra {

// A key to post as one isolated stroke: no modifier but its own chord's, whatever the user still holds.
struct ClearedKey {
    BoxKey key;

    bool operator==(const ClearedKey&) const = default;
};

} // namespace mendra
