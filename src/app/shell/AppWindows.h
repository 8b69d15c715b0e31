#pragma once
#include "home/HomeController.h"
#include "settings/SettingsController.h"
#include "setup/SetupWindow.h"
#include "views/ViewContext.h"

#include "fix/InputEnvironment.h"
#include "install/InstallMover.h"
#include "install/LoginItemService.h"
#include "setup/AccessRequester.h"
#include "setup/KeyProbe.h"
#include "setup/UnreadablePrograms.h"
#include "shell/RunningCopy.h"
#include "shell/SetupWiring.h"
#include "shell/ShellWindows.h"
#include "shell/StatusItem.h"
#include "shell/WindowActivator.h"
#include "support/Logger.h"
#include "support/PreferenceStore.h"
#include "triggers/ShortcutRegistry.h"

#include <QStringList>

#include <functional>
#include <optional>

class QQmlEngine;

namespace mendra {

// The program's windows: first-run setup over the setup wiring, Home and Settings, each brought forward the
// same way; and what start-up and the fix entry ask of them. GUI thread only.
class AppWindows final : public ShellWindows {
public:
    struct Services {
        QQmlEngine* engine = nullptr;
        PreferenceStore* defaults = nullptr;
        RunningCopy* copy = nullptr;
        KeyProbe* keyProbe = nullptr;
        InstallMover* installer = nullptr;
        AccessRequester* access = nullptr;
        AccessibilityTrust* trust = nullptr;
        StatusItem* status = nullptr;
        LoginItemService* loginItem = nullptr;
        ShortcutRegistry* shortcuts = nullptr;
        WindowActivator* activator = nullptr;   // none: windows only ask to be activated
        UnreadablePrograms* programs = nullptr; // none: no program is named
        const ReduceMotionSetting* motion = nullptr; // none: full motion
        // The live desktop a practice run's environment asks about keys; this program's identifier.
        InputEnvironment* system = nullptr;
        std::optional<QString> bundleID;
        std::function<ViewContext::Keyboard()> keyboard;
        QStringList preferredLanguages;
        // The session's desktop, as XDG_CURRENT_DESKTOP names it.
        QString currentDesktop;
        std::function<void()> quit;
        LogSink* log = nullptr;
    };

    // Everything in `services` must outlive this object.
    explicit AppWindows(Services services);
    ~AppWindows() override;

    void showOnboarding() override { wiring_.showOnboarding(); }
    void showHome() override;
    void showSettings() override;
    bool frontFirstVisible() override;

    SetupFacts setupFacts() override { return services_.copy->setupFacts(); }
    void recordTrustedBuild(const SetupFacts& facts) override { services_.copy->recordTrustedBuild(facts); }
    void ensureLoginItem() override { services_.copy->ensureLoginItem(); }
    LaunchSite launchSite() override { return services_.copy->site(); }
    bool ejectHintDue() override { return services_.copy->ejectHintDue(); }

    void setTriggers(Triggers triggers) override { wiring_.setTriggers(std::move(triggers)); }
    bool setupWaitsForKey() override { return wiring_.waitsForKey(); }
    void keyFired() override { wiring_.keyFired(); }
    // The setup's box first, then a window that hosts one (practiceBox), then Home's.
    std::optional<PracticeBox> practiceTarget() override;
    void tryFixed() override;

    // Whether the status icon cannot be seen: logged once per change of the answer.
    std::optional<bool> menuBarIconHidden();
    // The setup window, while one is built.
    SetupWindow* setupWindow() const;
    const SetupWiring& wiring() const { return wiring_; }

    // A window of the program's own that holds a practice box, when one is shown: where a trigger may run a
    // practice fix, and what learns that it succeeded.
    std::function<std::optional<PracticeBox>()> practiceBox;
    std::function<void()> practiceFixed;
    // The Home and Settings windows' controllers, once the views can be built.
    HomeController* home = nullptr;
    SettingsController* settings = nullptr;

private:
    std::unique_ptr<ShellWindow> makeSetupWindow(SetupModel& model, std::function<void()> closed);
    void afterPaint(std::function<void()> work);
    void requested(const QString& window);

    Services services_;
    Logger log_;
    SetupWiring wiring_;
    std::optional<std::optional<bool>> loggedIconHidden_;
};

} // namespace mendra
