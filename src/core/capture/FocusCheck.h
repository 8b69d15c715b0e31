#pragma once

namespace mendra {

// Whether a captured box still has the keyboard focus. The first three cases of SendGate mirror these.
enum class FocusCheck {
    same,
    moved,
    failed, // the focus could not be read
};

} // namespace mendra
