#pragma once
#include "home/HomePage.h"
#include "home/HomeWindow.h"
#include "views/ViewContext.h"

#include "fix/InputEnvironment.h"
#include "shell/ReduceMotionSetting.h"
#include "shell/ShellWindows.h"
#include "support/Logger.h"

#include <functional>
#include <memory>
#include <optional>

class QQmlEngine;

namespace mendra {

class FixStats;

// Shows Home: each showing closes the window before, builds a new model from the shell's usage record, the
// correction tally and the dictionary, sets the recorded shortcut, and shows a new page centred and in front. It
// also tells the shell when a trigger should fix in the Home try-it box. GUI thread only.
class HomeController {
public:
    struct Services {
        QQmlEngine* engine = nullptr;
        PreferenceStore* defaults = nullptr;
        ShortcutRegistry* shortcuts = nullptr;
        SystemClipboard* clipboard = nullptr;
        const ReduceMotionSetting* motion = nullptr; // none: full motion
        std::function<ViewContext::Keyboard()> keyboard;
        // The live desktop a practice run's environment asks about keys; this program's identifier.
        InputEnvironment* system = nullptr;
        std::optional<QString> bundleID;
        // The shell's usage record: Home counts days and weeks as the fixes were counted, in one time zone.
        const FixStats* stats = nullptr;
        WindowActivator* activator = nullptr; // none: the window only asks to be activated
    };

    // End-to-end builds show Home at start when given this.
    static constexpr QLatin1StringView e2eFlag{"--show-home"};

    // Everything in `services` must outlive the controller.
    HomeController(Services services, Logger log);
    ~HomeController();

    void show();
    // The window of the last showing, while it exists.
    HomeWindow* window() { return window_.get(); }
    // The try-it box, when the Home window is visible and active and the box has its keyboard focus.
    std::optional<ShellWindows::PracticeBox> practiceTarget();
    // Brings a visible Home window to the front; false when none is visible.
    bool frontIfVisible();

private:
    Services services_;
    Logger log_;
    std::unique_ptr<HomeWindow> window_;
};

} // namespace mendra
