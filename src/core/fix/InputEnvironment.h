#pragma once
#include "fix/AppIdentity.h"
#include "fix/ElementKey.h"

#include <QtGlobal>

#include <optional>

namespace mendra {

// What the pipeline asks of the desktop before it reads and before it writes. Held by pointer; GUI thread only.
class InputEnvironment {
public:
    InputEnvironment() = default;
    virtual ~InputEnvironment() = default;
    Q_DISABLE_COPY_MOVE(InputEnvironment)

    // True while any of Shift, Control, Option (Alt) or Command (Super) is held.
    virtual bool hotkeyModifiersHeld() = 0;
    virtual bool isSecureInputEnabled() = 0;
    virtual std::optional<AppIdentity> frontmostApp() = 0;
    // The elementKey of the box that has the keyboard focus now, or nothing.
    virtual std::optional<ElementKey> focusedElementKey() = 0;
};

} // namespace mendra
