/*
 * Answers the shell's requests for windows and setup facts through the controllers and system
 * services it was given. The Home and Settings controllers are plain pointers set after
 * construction, so their requests check for null and fall back to a log line or an empty answer.
 * The installation is classified afresh wherever it is needed, while the build identity is
 * measured once and kept.
 */
#include "PendingWindows.h"

#include "fix/Settings.h"
#include "install/BuildIdentity.h"
#include "install/InstallLocation.h"
#include "install/LaunchAtLogin.h"

namespace mendra {

PendingWindows::PendingWindows(QString appPath, InstallPlaces places, bool noMoveCheck, AccessibilityTrust& trust,
                               std::function<bool()> canCreateActiveTap, LoginItemService& loginItem,
                               PreferenceStore& defaults, Logger log)
    : appPath_(std::move(appPath)),
      places_(std::move(places)),
      noMoveCheck_(noMoveCheck),
      trust_(trust),
      canCreateActiveTap_(std::move(canCreateActiveTap)),
      loginItem_(loginItem),
      defaults_(defaults),
      log_(log)
{
}

SetupFacts PendingWindows::setupFacts()
{
    SetupFacts facts;
    facts.installed = noMoveCheck_ || InstallLocation::classify(appPath_, places_).isInstalled();
    facts.trusted = trust_.isTrusted();
    // The order of the && matters: without trust the tap is not tried at all, and tapWorks is
    // false.
    facts.tapWorks = facts.trusted && canCreateActiveTap_();
    return facts;
}

void PendingWindows::recordTrustedBuild(const SetupFacts& facts)
{
    if (!facts.installed || !facts.trusted)
        return;
    // The outer optional tells whether the identity has been measured, the inner one whether there
    // was one. An empty result is kept too, so it is not measured again and nothing is stored.
    if (!buildIdentity_)
        buildIdentity_ = BuildIdentity::of(appPath_);
    if (*buildIdentity_)
        defaults_.setString(MendraSettings::trustedBuildKey, **buildIdentity_);
}

void PendingWindows::ensureLoginItem()
{
    LaunchAtLogin::ensure(loginItem_, defaults_, InstallLocation::classify(appPath_, places_));
}

ShellWindows::LaunchSite PendingWindows::launchSite()
{
    return {InstallLocation::classify(appPath_, places_).name(), InstallLocation::loggable(appPath_, places_)};
}

void PendingWindows::showHome()
{
    if (home)
        home->show();
    else
        requested(QStringLiteral("home"));
}

void PendingWindows::showSettings()
{
    if (settings)
        settings->show();
    else
        requested(QStringLiteral("settings"));
}

std::optional<ShellWindows::PracticeBox> PendingWindows::practiceTarget()
{
    // An empty answer from practiceBox falls through to Home's box.
    if (practiceBox)
        if (auto box = practiceBox())
            return box;
    return home ? home->practiceTarget() : std::nullopt;
}

void PendingWindows::requested(const QString& window)
{
    log_.info(QStringLiteral("window: %1 asked for; no window is built yet").arg(window));
}

} // namespace mendra
