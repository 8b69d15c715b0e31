#pragma once
#include "fix/InputEnvironment.h"
#include "fix/SelectionReader.h"
#include "setup/SetupFacts.h"
#include "shell/RunningCopy.h"

#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace mendra {

// The application's windows and the setup wiring, as start-up and the fix entry use them.
class ShellWindows {
public:
    using LaunchSite = RunningCopy::Site;

    // A practice box of the program's own window: the pipeline of a practice run reads and writes it.
    struct PracticeBox {
        std::shared_ptr<InputEnvironment> env;
        std::shared_ptr<SelectionReader> reader;
        bool isSetupBox = false; // the setup window's box, whose success moves setup on
        std::function<std::optional<QRect>()> anchor; // where the pill goes during the run
    };

    // The shell's triggers, which setup applies again.
    struct Triggers {
        std::function<void()> sync = [] {};     // re-syncs the trust poller
        std::function<void()> applyNow = [] {}; // installs the active trigger at once
    };

    virtual ~ShellWindows() = default;

    virtual void showOnboarding() = 0;
    virtual void showHome() = 0;
    virtual void showSettings() = 0;
    // Brings forward the first visible of the setup, Home and Settings windows; false when none is visible.
    virtual bool frontFirstVisible() = 0;

    virtual SetupFacts setupFacts() = 0;
    virtual void recordTrustedBuild(const SetupFacts& facts) = 0;
    virtual void ensureLoginItem() = 0;
    virtual LaunchSite launchSite() = 0;
    // Setup has the eject hint to show (RunningCopy::ejectHintDue).
    virtual bool ejectHintDue() = 0;

    // Given once at launch, before any window shows.
    virtual void setTriggers(Triggers triggers) = 0;
    // The setup window is up on its shortcut step, waiting for the trigger key.
    virtual bool setupWaitsForKey() = 0;
    // Tells setup that the trigger key worked.
    virtual void keyFired() = 0;
    // The practice box of the key window, when a trigger should run a practice fix there.
    virtual std::optional<PracticeBox> practiceTarget() = 0;
    // Tells setup that its practice fix succeeded.
    virtual void tryFixed() = 0;
};

} // namespace mendra
