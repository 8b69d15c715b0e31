#pragma once

namespace mendra {

// The key tap of the setup's trigger step.
class KeyProbeTap {
public:
    // An active key tap can be created: an X11 session (not Wayland) whose server takes synthetic keys (XTest),
    // reports raw key events on the root window (XInput 2.2), and accepts the key tap's grab on a trial key,
    // which is released at once.
    static bool canCreateActiveTap();
};

} // namespace mendra
