#pragma once
#include "triggers/ShortcutRegistry.h"

#include <QHash>
#include <QList>

namespace mendra::fakes {

// Keeps the handlers and shortcuts by name; press() plays a shortcut's key-down. record() answers what `answers`
// holds for the shortcut (free when nothing) and keeps it only when free.
class FakeShortcutRegistry final : public ShortcutRegistry {
public:
    void onKeyDown(Name name, std::function<void()> handler) override { handlers.insert(name, std::move(handler)); }
    void removeHandler(Name name) override { handlers.remove(name); }
    std::optional<HotkeyCombo> shortcut(Name name) const override { return shortcuts.value(name); }
    HotkeyAvailability record(Name name, const std::optional<HotkeyCombo>& combo) override
    {
        recorded.append({name, combo});
        const HotkeyAvailability answer = combo ? answers.value(*combo, HotkeyAvailability::free)
                                                : HotkeyAvailability::free;
        if (answer == HotkeyAvailability::free)
            shortcuts.insert(name, combo);
        return answer;
    }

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
    QHash<HotkeyCombo, HotkeyAvailability> answers;
    QList<std::pair<Name, std::optional<HotkeyCombo>>> recorded; // every record() call, in order
};

} // namespace mendra::fakes
