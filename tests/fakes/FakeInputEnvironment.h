#pragma once
#include "fix/InputEnvironment.h"

namespace mendra::fakes {

// A desktop described by fields the test sets.
class FakeInputEnvironment final : public InputEnvironment {
public:
    bool hotkeyModifiersHeld() override
    {
        ++modifierLooks;
        return modifierLooks <= heldForLooks;
    }
    bool isSecureInputEnabled() override
    {
        ++secureLooks;
        return secureInput;
    }
    std::optional<AppIdentity> frontmostApp() override { return frontApp; }
    std::optional<ElementKey> focusedElementKey() override { return focusedKey; }

    int heldForLooks = 0; // the modifier keys read as held for this many looks
    int modifierLooks = 0;
    bool secureInput = false;
    int secureLooks = 0;
    std::optional<AppIdentity> frontApp = AppIdentity{4242, QStringLiteral("org.example.Editor")};
    std::optional<ElementKey> focusedKey;
};

} // namespace mendra::fakes
