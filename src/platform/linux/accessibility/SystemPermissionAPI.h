#pragma once
#include "setup/PermissionAPI.h"

namespace mendra {

class AccessibilityBus;

// Accessibility access on a Linux desktop. There is no per-program permission: the "prompt" switches
// accessibility on for the session (applications started from then on expose their text boxes; those already
// running, and Electron applications without --force-renderer-accessibility, need a restart). Every later request
// switches it on again (the user may have switched it off since), and only when the desktop does not take that
// opens the desktop's accessibility settings, where GNOME or KDE provide one; elsewhere nothing opens.
class SystemPermissionAPI final : public PermissionAPI {
public:
    explicit SystemPermissionAPI(const AccessibilityBus& bus) : bus_(bus) {}

    void prompt() override;
    void openPane() override;

private:
    const AccessibilityBus& bus_;
};

} // namespace mendra
