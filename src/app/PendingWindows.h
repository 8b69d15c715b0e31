#pragma once
#include "shell/ShellWindows.h"
#include "support/Logger.h"
#include "triggers/AccessibilityTrust.h"

#include <QString>

#include <functional>

namespace mendra {

// The windows and setup wiring until the setup, Home and Settings windows exist: no window opens (each request
// is logged), and the setup facts are measured for real. GUI thread only.
class PendingWindows final : public ShellWindows {
public:
    // `appPath`: the application directory. `canCreateActiveTap` is asked only while trusted.
    PendingWindows(QString appPath, QString home, bool noMoveCheck, AccessibilityTrust& trust,
                   std::function<bool()> canCreateActiveTap, Logger log);

    // Where a copy at `path` runs from, on this system: /opt is the applications folder, ~/Applications the
    // user's, the download folder and removable media are named as such, anything else is other.
    static QString location(const QString& path, const QString& home, const QString& downloads);
    // `path` with the home folder written "~".
    static QString loggable(const QString& path, const QString& home);

    void showOnboarding() override { requested(QStringLiteral("setup")); }
    void showHome() override { requested(QStringLiteral("home")); }
    void showSettings() override { requested(QStringLiteral("settings")); }
    bool frontFirstVisible() override { return false; }

    SetupFacts setupFacts() override;
    void recordTrustedBuild(const SetupFacts&) override {}
    void ensureLoginItem() override {}
    LaunchSite launchSite() override;

    bool setupWaitsForKey() override { return false; }
    void keyFired() override {}
    std::optional<PracticeBox> practiceTarget() override { return practiceBox ? practiceBox() : std::nullopt; }
    void tryFixed() override
    {
        if (practiceFixed)
            practiceFixed();
    }

    // A window of the program's own that holds a practice box, when one is shown: where a trigger may run a
    // practice fix, and what learns that it succeeded.
    std::function<std::optional<PracticeBox>()> practiceBox;
    std::function<void()> practiceFixed;

private:
    void requested(const QString& window);

    QString appPath_;
    QString home_;
    bool noMoveCheck_;
    AccessibilityTrust& trust_;
    std::function<bool()> canCreateActiveTap_;
    Logger log_;
};

} // namespace mendra
