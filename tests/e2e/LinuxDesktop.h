#pragma once
#include "AccessTrust.h"
#include "AccessibilityBus.h"
#include "AtspiCaretField.h"
#include "AtspiCaretLocator.h"
#include "AtspiConnection.h"
#include "AtspiFocus.h"
#include "FrontApplication.h"
#include "SystemEnvironment.h"
#include "X11Display.h"

#include <memory>

namespace mendra::e2e {

// The Linux adapters composed as the application composes them, over the test's X session.
struct LinuxDesktop {
    std::unique_ptr<X11Display> display = X11Display::open();
    FrontApplication front{display.get()};
    AccessibilityBus bus{display.get()};
    AtspiConnection connection{bus};
    AtspiFocus focus{connection, front};
    SystemEnvironment environment{display.get(), front, focus};
    AtspiCaretLocator locator{focus};
    AccessTrust trust{display.get(), bus, connection};

    // The box with the keyboard focus, as the live reader takes it; null when none is found.
    std::shared_ptr<AtspiCaretField> focusedField()
    {
        const AtspiElement element = focus.focusedElement();
        const auto pid = focus.pidOf(element);
        if (!element || !pid)
            return nullptr;
        return std::make_shared<AtspiCaretField>(connection, focus, front, element, *pid);
    }
};

} // namespace mendra::e2e
