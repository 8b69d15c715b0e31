#pragma once
#include "fix/InputEnvironment.h"

namespace mendra {

class AtspiFocus;
class FrontApplication;
class X11Display;

// The desktop as the fix pipeline asks about it, on an X11 session: held modifiers from the XKB state, the
// application in front from the window manager, the focused box from the accessibility focus. X11 has no
// secure-input switch: a focused password entry stands for it (a heuristic; a locked screen or a program that
// grabs the keyboard goes unseen). GUI thread only.
class SystemEnvironment final : public InputEnvironment {
public:
    // Without a display nothing is held and nothing is in front.
    SystemEnvironment(const X11Display* display, const FrontApplication& front, AtspiFocus& focus);

    // Shift, Control, Alt (Option) or Super (Command) held down, or any key that is no modifier (the key of the
    // shortcut or of a press trigger: the keyboard is grabbed while it is down, and GTK programs show no focused
    // box then); Caps Lock, Num Lock and AltGr do not count.
    bool hotkeyModifiersHeld() override;
    bool isSecureInputEnabled() override;
    std::optional<AppIdentity> frontmostApp() override;
    std::optional<ElementKey> focusedElementKey() override;

private:
    const X11Display* display_;
    const FrontApplication& front_;
    AtspiFocus& focus_;
};

} // namespace mendra
