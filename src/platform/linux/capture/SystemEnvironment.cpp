#include "capture/SystemEnvironment.h"

#include "accessibility/AtspiConnection.h"
#include "accessibility/AtspiFocus.h"
#include "session/FrontApplication.h"
#include "session/X11Display.h"

#include <X11/XKBlib.h>
#include <atspi/atspi.h>

#include <algorithm>
#include <iterator>

namespace mendra {

namespace {

// Whether a key that is no modifier is down among `keys` (XQueryKeymap's bits): the key of a shortcut or of a
// press trigger, for as long as this program holds the keyboard for it. GTK programs give up their focus while
// such a grab lasts.
bool otherKeyDown(Display* display, char (&keys)[32])
{
    if (XModifierKeymap* map = XGetModifierMapping(display)) {
        for (int i = 0; i < 8 * map->max_keypermod; ++i) {
            const KeyCode code = map->modifiermap[i];
            if (code)
                keys[code / 8] = char(keys[code / 8] & ~(1 << (code % 8)));
        }
        XFreeModifiermap(map);
    }
    for (const char byte : keys)
        if (byte)
            return true;
    return false;
}

} // namespace

SystemEnvironment::SystemEnvironment(const X11Display* display, const FrontApplication& front, AtspiFocus& focus)
    : display_(display), front_(front), focus_(focus)
{
}

bool SystemEnvironment::hotkeyModifiersHeld()
{
    if (!display_)
        return false;
    // With no key down, no modifier is held either: one round trip answers the usual case.
    char keys[32] = {};
    XQueryKeymap(display_->get(), keys);
    if (std::all_of(std::begin(keys), std::end(keys), [](char byte) { return byte == 0; }))
        return false;
    XkbStateRec state{};
    if (XkbGetState(display_->get(), XkbUseCoreKbd, &state) != Success)
        return false;
    // The keys pressed now (base), not those locked or latched.
    if ((state.base_mods & (ShiftMask | ControlMask | Mod1Mask | Mod4Mask)) != 0)
        return true;
    return otherKeyDown(display_->get(), keys);
}

bool SystemEnvironment::isSecureInputEnabled()
{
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
