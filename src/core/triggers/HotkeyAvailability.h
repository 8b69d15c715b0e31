#pragma once

namespace mendra {

// Whether a keyboard shortcut can be registered.
enum class HotkeyAvailability {
    free,
    takenBySystem, // a shortcut of the desktop uses it
    takenByApp,    // another application has registered it
    unknown,       // the check gave no answer
};

} // namespace mendra
