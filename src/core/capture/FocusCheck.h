#pragma once
#include "capture/SendGate.h"

namespace mendra {

// Whether a captured box still has the keyboard focus. The first three cases of SendGate mirror these.
enum class FocusCheck {
    same,
    moved,
    failed, // the focus could not be read
};

// The send-gate verdict of a focus check: same passes, moved is moved, an unreadable focus cannot be checked.
constexpr SendGate sendGateFor(FocusCheck focus)
{
    switch (focus) {
    case FocusCheck::same: return SendGate::pass;
    case FocusCheck::moved: return SendGate::moved;
    case FocusCheck::failed: break;
    }
    return SendGate::cannotCheck;
}

} // namespace mendra
