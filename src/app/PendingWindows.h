#pragma once
#include "HomeController.h"
#include "SettingsController.h"

#include "install/InstallPlaces.h"
#include "install/LoginItemService.h"
#include "shell/ShellWindows.h"
#include "support/Logger.h"
#include "support/PreferenceStore.h"
#include "triggers/AccessibilityTrust.h"

#include <QString>

#include <functional>
#include <optional>

namespace mendra {

// The windows and setup wiring until the setup window exists: Home and Settings open once they are given, the
// setup's requests are logged, and the setup facts are measured for real. GUI thread only.
class PendingWindows final : public ShellWindows {
public:
    // `appPath`: the application directory, placed among `places`. `canCreateActiveTap` is asked only while
    // trusted. The login item follows the wish stored in `defaults`.
    PendingWindows(QString appPath, InstallPlaces places, bool noMoveCheck, AccessibilityTrust& trust,
                   std::function<bool()> canCreateActiveTap, LoginItemService& loginItem, PreferenceStore& defaults,
                   Logger log);

    void showOnboarding() override { requested(QStringLiteral("setup")); }
    void showHome() override;
    void showSettings() override;
    // Home, then Settings.
    bool frontFirstVisible() override
    {
        return (home && home->frontIfVisible()) || (settings && settings->frontIfVisible());
    }

    SetupFacts setupFacts() override;
    // Stores the running build's identity for an installed, trusted copy.
    void recordTrustedBuild(const SetupFacts& facts) override;
    void ensureLoginItem() override;
    LaunchSite launchSite() override;

    bool setupWaitsForKey() override { return false; }
    void keyFired() override {}
    // The setup's box comes before Home's.
    std::optional<PracticeBox> practiceTarget() override;
    void tryFixed() override
    {
        if (practiceFixed)
            practiceFixed();
    }

    // A window of the program's own that holds a practice box, when one is shown: where a trigger may run a
    // practice fix, and what learns that it succeeded.
    std::function<std::optional<PracticeBox>()> practiceBox;
    std::function<void()> practiceFixed;
    // The Home and Settings windows' controllers, once the views can be built.
    HomeController* home = nullptr;
    SettingsController* settings = nullptr;

private:
    void requested(const QString& window);

    QString appPath_;
    InstallPlaces places_;
    bool noMoveCheck_;
    AccessibilityTrust& trust_;
    std::function<bool()> canCreateActiveTap_;
    LoginItemService& loginItem_;
    PreferenceStore& defaults_;
    std::optional<std::optional<QString>> buildIdentity_; // read once: hashing the program takes a moment
    Logger log_;
};

} // namespace mendra
