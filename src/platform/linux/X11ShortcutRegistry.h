#pragma once
#include "support/Logger.h"
#include "triggers/ShortcutRegistry.h"

#include <QHash>

#include <functional>
#include <memory>

namespace mendra {

class X11HotKeys;

// The program's global shortcuts as passive key grabs on the X display. Until the user records another, the fix
// shortcut is Control-Option-G (Ctrl+Alt+G) and the probe shortcut Control-Option-Shift-P. GUI thread only.
class X11ShortcutRegistry final : public ShortcutRegistry {
public:
    // The probe shortcut: P (key code 35) with Control, Option and Shift.
    static constexpr HotkeyCombo boxProbeDefault{35, HotkeyCombo::control | HotkeyCombo::option | HotkeyCombo::shift};

    // `recorded`: the fix shortcut the user recorded, if any.
    X11ShortcutRegistry(std::function<std::optional<HotkeyCombo>()> recorded, Logger log);
    ~X11ShortcutRegistry() override;

    void onKeyDown(Name name, std::function<void()> handler) override;
    void removeHandler(Name name) override;
    std::optional<HotkeyCombo> shortcut(Name name) const override;

private:
    std::function<std::optional<HotkeyCombo>()> recorded_;
    Logger log_;
    std::unique_ptr<X11HotKeys> hotKeys_;
    QHash<Name, HotkeyCombo> registered_;
};

} // namespace mendra
