#pragma once
#include "triggers/ShortcutRegistry.h"

#include <QHash>

namespace mendra::fakes {

// Keeps the handlers by name; press() plays a shortcut's key-down.
class FakeShortcutRegistry final : public ShortcutRegistry {
public:
    void onKeyDown(Name name, std::function<void()> handler) override { handlers.insert(name, std::move(handler)); }
    void removeHandler(Name name) override { handlers.remove(name); }
    std::optional<HotkeyCombo> shortcut(Name name) const override { return shortcuts.value(name); }

    // False when no handler is registered under the name.
    bool press(Name name)
    {
        const auto handler = handlers.value(name);
        if (!handler)
            return false;
        handler();
        return true;
    }

    QHash<Name, std::function<void()>> handlers;
    QHash<Name, std::optional<HotkeyCombo>> shortcuts;
};

} // namespace mendra::fakes
