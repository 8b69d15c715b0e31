#pragma once
#include "install/InstallMover.h"
#include "setup/KeyProbe.h"
#include "setup/SetupKeyProbe.h"
#include "setup/SetupModel.h"
#include "shell/RunningCopy.h"
#include "shell/ShellWindow.h"
#include "shell/ShellWindows.h"
#include "support/PreferenceStore.h"

#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace mendra {

// The shell's side of first-run setup: builds the setup window over a new setup model or brings the one still
// under way forward, carries out the effects the setup flow asks for, and runs the key probe exactly while the
// shortcut step records the user's key. GUI thread only.
class SetupWiring {
public:
    using Triggers = ShellWindows::Triggers;

    struct Services {
        PreferenceStore* defaults = nullptr;
        RunningCopy* copy = nullptr;
        KeyProbe* keyProbe = nullptr;
        InstallMover* installer = nullptr;
        // Asks the desktop to switch accessibility on.
        std::function<void()> requestAccess;
        // Trusted now: the key probe runs only then.
        std::function<bool()> trusted;
        std::function<KeyboardKind()> keyboard;
        QStringList preferredLanguages;
        // Whether the status icon cannot be seen; nothing when that cannot be told.
        std::function<std::optional<bool>()> menuBarIconHidden;
        // The programs open now that must be restarted to be read.
        std::function<QStringList()> programsToRestart;
        // The session's desktop, as XDG_CURRENT_DESKTOP names it: where accessibility can be switched on.
        QString currentDesktop;
        std::function<void()> showHome;
        // The setup window over `model`; `closed` runs when the user closes it.
        std::function<std::unique_ptr<ShellWindow>(SetupModel& model, std::function<void()> closed)> makeWindow;
        // Runs the work once the window has drawn what it shows now (the move blocks the event loop).
        std::function<void(std::function<void()> work)> afterPaint;
        // Runs the work later on this thread (the key probe's pending tap).
        SetupKeyProbe::After after;
        // The setup model's clock and delayed polls; empty: its defaults.
        SetupModel::Clock clock;
        SetupModel::Schedule schedule;
    };

    explicit SetupWiring(Services services);
    ~SetupWiring();
    SetupWiring(const SetupWiring&) = delete;
    SetupWiring& operator=(const SetupWiring&) = delete;

    void setTriggers(Triggers triggers) { triggers_ = std::move(triggers); }

    // Brings the setup under way forward, or builds a new one when there is none or the last one is complete.
    void showOnboarding();
    // Carries out one effect asked for by `model`.
    void perform(const SetupEffect& effect, SetupModel& model);
    // Starts the key probe while the visible setup window records the trigger and the program is trusted;
    // stops it otherwise.
    void syncKeyProbe();

    // The visible setup window shows its shortcut step: a trigger only tells setup that the key worked.
    bool waitsForKey() const;
    void keyFired();
    void tryFixed();

    SetupModel* model() const { return model_.get(); }
    ShellWindow* window() const { return window_.get(); }
    const SetupKeyProbe& keyProbe() const { return probe_; }

private:
    void build();
    void windowClosed();

    Services services_;
    Triggers triggers_;
    SetupKeyProbe probe_;
    std::unique_ptr<SetupModel> model_;
    std::unique_ptr<ShellWindow> window_; // goes before the model it shows
};

} // namespace mendra
