/*
 * Answers questions about the desktop at the moment of the call: modifiers held, password field
 * focused, application in front, element focused. Nothing is cached here; each answer is asked
 * anew of the X display, the front application or the accessibility focus. Without a display, or
 * when the keyboard state cannot be read, the modifiers count as not held.
 */
#include "SystemEnvironment.h"

#include "AtspiConnection.h"
#include "AtspiFocus.h"
#include "FrontApplication.h"
#include "X11Display.h"

#include <X11/XKBlib.h>
#include <atspi/atspi.h>

namespace mendra {

SystemEnvironment::SystemEnvironment(const X11Display* display, const FrontApplication& front, AtspiFocus& focus)
    : display_(display), front_(front), focus_(focus)
{
}

bool SystemEnvironment::hotkeyModifiersHeld()
{
    if (!display_)
        return false;
    XkbStateRec state{};
    if (XkbGetState(display_->get(), XkbUseCoreKbd, &state) != Success)
        return false;
    // The keys pressed now (base), not those locked or latched.
    return (state.base_mods & (ShiftMask | ControlMask | Mod1Mask | Mod4Mask)) != 0;
}

bool SystemEnvironment::isSecureInputEnabled()
{
    // Stays in scope for the whole function, so that it covers both the focus lookup and the role
    // read below.
    MessagingTimeout bound(MessagingTimeout::boxReadMs);
    const AtspiFocus::Focused focused = focus_.focused();
    return focused.element && focused.readRole() == ATSPI_ROLE_PASSWORD_TEXT;
}

std::optional<AppIdentity> SystemEnvironment::frontmostApp()
{
    return front_.current();
}

std::optional<ElementKey> SystemEnvironment::focusedElementKey()
{
    const AtspiElement focused = focus_.focusedElement();
    if (!focused)
        return std::nullopt;
    return ElementKey::of(focused.id());
}

} // namespace mendra
