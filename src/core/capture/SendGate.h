#pragma once

namespace mendra {

// The last check before a request leaves: whether the captured box still holds what was read.
enum class SendGate {
    pass,             // the request may be sent
    moved,            // the keyboard focus is no longer in the captured box
    cannotCheck,      // the box was not readable well enough to tell
    selectionChanged, // the user has selected text in the box since the capture
    textChanged,      // the box's value is no longer the captured text
    sensitive,        // the box now looks like a secret field
};

} // namespace mendra
