#pragma once
#include "support/Logger.h"
#include "support/PreferenceStore.h"
#include "triggers/ShortcutRegistry.h"

#include <QHash>
#include <QObject>

#include <functional>
#include <memory>

namespace mendra {

class X11HotKeys;

// The program's global shortcuts as passive key grabs on the X display. The shortcuts the user recorded are kept
// in the preferences (ShortcutStore); until the user records another, the fix shortcut is Control-Option-G
// (Ctrl+Alt+G) and the probe shortcut Control-Option-Shift-P. A recorded shortcut written by another process is
// grabbed as soon as the preferences show it. GUI thread only.
class X11ShortcutRegistry final : public QObject, public ShortcutRegistry {
    Q_OBJECT
public:
    X11ShortcutRegistry(PreferenceStore& defaults, Logger log, QObject* parent = nullptr);
    ~X11ShortcutRegistry() override;

    void onKeyDown(Name name, std::function<void()> handler) override;
    void removeHandler(Name name) override;
    std::optional<HotkeyCombo> shortcut(Name name) const override;
    HotkeyAvailability record(Name name, const std::optional<HotkeyCombo>& combo) override;

private:
    // Grabs the name's shortcut for its handler in place of what it had grabbed; a failure is logged.
    void apply(Name name);
    void follow(const QString& key);
    bool open(const HotkeyCombo& combo);
    // Whether another name holds `combo` now.
    bool heldByOther(Name name, const HotkeyCombo& combo) const;

    PreferenceStore& defaults_;
    Logger log_;
    std::unique_ptr<X11HotKeys> hotKeys_;
    QHash<Name, std::function<void()>> handlers_;
    QHash<Name, HotkeyCombo> registered_;
};

} // namespace mendra
