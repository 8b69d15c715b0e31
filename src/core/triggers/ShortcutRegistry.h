#pragma once
#include "triggers/HotkeyAvailability.h"
#include "triggers/HotkeyCombo.h"

#include <QHashFunctions>

#include <functional>
#include <optional>

namespace mendra {

// The global keyboard shortcuts the program declares, by name. The registry keeps the shortcut of each name: the
// one the user recorded, else the name's default.
class ShortcutRegistry {
public:
    enum class Name {
        fixSelection, // Control-Option-G unless the user recorded another
        boxProbe,     // Control-Option-Shift-P
    };

    // P (key code 35) with Control, Option and Shift.
    static constexpr HotkeyCombo boxProbeDefault{35, HotkeyCombo::control | HotkeyCombo::option | HotkeyCombo::shift};
    static constexpr HotkeyCombo defaultShortcut(Name name)
    {
        return name == Name::boxProbe ? boxProbeDefault : HotkeyCombo::primary();
    }

    virtual ~ShortcutRegistry() = default;
    // Calls `handler` on every press of the name's shortcut, replacing an earlier handler.
    virtual void onKeyDown(Name name, std::function<void()> handler) = 0;
    virtual void removeHandler(Name name) = 0;
    // The shortcut the name has now, if any.
    virtual std::optional<HotkeyCombo> shortcut(Name name) const = 0;
    // Makes `combo` the name's shortcut (nothing: none) and keeps it for later runs; a name with a handler then
    // answers the new shortcut at once, and no longer the old one. Anything but free leaves everything as it was:
    // takenByApp when another program holds the shortcut, unknown when the desktop refuses it otherwise.
    virtual HotkeyAvailability record(Name name, const std::optional<HotkeyCombo>& combo) = 0;
};

inline size_t qHash(ShortcutRegistry::Name name, size_t seed = 0) noexcept { return ::qHash(int(name), seed); }

} // namespace mendra
