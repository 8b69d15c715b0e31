/*
 * Picks the reopen window from four flags; a missing setup condition outranks the hidden icon.
 */
#include "shell/ReopenWindow.h"

namespace mendra {

ReopenWindow ReopenWindow::choose(bool installed, bool onboarded, bool permissionGranted, bool menuBarIconHidden)
{
    if (!(installed && onboarded && permissionGranted))
        return setup;
    return menuBarIconHidden ? settings : home;
}

} // namespace mendra
