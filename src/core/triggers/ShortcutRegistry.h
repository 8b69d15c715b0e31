#pragma once
#include "triggers/HotkeyCombo.h"

#include <QHashFunctions>

#include <functional>
#include <optional>

namespace mendra {

// The global keyboard shortcuts the program declares, by name. The registry keeps the shortcut of each name.
class ShortcutRegistry {
public:
    enum class Name {
        fixSelection, // Control-Option-G unless the user recorded another
        boxProbe,     // Control-Option-Shift-P
    };

    virtual ~ShortcutRegistry() = default;
    // Calls `handler` on every press of the name's shortcut, replacing an earlier handler.
    virtual void onKeyDown(Name name, std::function<void()> handler) = 0;
    virtual void removeHandler(Name name) = 0;
    // The shortcut the name has now, if any.
    virtual std::optional<HotkeyCombo> shortcut(Name name) const = 0;
};

inline size_t qHash(ShortcutRegistry::Name name, size_t seed = 0) noexcept { return ::qHash(int(name), seed); }

} // namespace mendra
