#pragma once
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

// The windows and setup wiring until the setup and Home windows exist: no such window opens (each request is
// logged), Settings opens when it is given, and the setup facts are measured for real. GUI thread only.
class PendingWindows final : public ShellWindows {
public:
    // `appPath`: the application directory, placed among `places`. `canCreateActiveTap` is asked only while
    // trusted. The login item follows the wish stored in `defaults`.
    PendingWindows(QString appPath, InstallPlaces places, bool noMoveCheck, AccessibilityTrust& trust,
                   std::function<bool()> canCreateActiveTap, LoginItemService& loginItem, PreferenceStore& defaults,
                   Logger log);

    void showOnboarding() override { requested(QStringLiteral("setup")); }
    void showHome() override { requested(QStringLiteral("home")); }
    void showSettings() override;
    bool frontFirstVisible() override;

    // The Settings window, once it exists: how to show it, and to bring it forward when it is visible.
    void setSettings(std::function<void()> show, std::function<bool()> frontIfVisible);

    SetupFacts setupFacts() override;
    // Stores the running build's identity for an installed, trusted copy.
    void recordTrustedBuild(const SetupFacts& facts) override;
    void ensureLoginItem() override;
    LaunchSite launchSite() override;

    bool setupWaitsForKey() override { return false; }
    void keyFired() override {}
    std::optional<PracticeBox> practiceTarget() override { return std::nullopt; }
    void tryFixed() override {}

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
    std::function<void()> showSettings_;
    std::function<bool()> frontSettings_;
};

} // namespace mendra
