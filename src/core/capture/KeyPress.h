#pragma once

namespace mendra {

// How pressing a key into a focus went.
enum class KeyPress {
    posted,    // the focus was the same and the key was posted
    refused,   // the focus had moved; nothing was posted
    failed,    // the focus was the same, but posting failed
    unchecked, // the focus could not be checked; nothing was posted
};

} // namespace mendra
