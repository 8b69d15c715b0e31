#include "shell/RunningCopy.h"

#include "fix/Settings.h"
#include "install/InstallLocation.h"
#include "install/LaunchAtLogin.h"

#include <QDir>

namespace mendra {

RunningCopy::RunningCopy(QString appPath, InstallPlaces places, bool noMoveCheck, AccessibilityTrust& trust,
                         std::function<bool()> canCreateActiveTap,
                         std::function<std::optional<QString>()> buildIdentity, LoginItemService& loginItem,
                         PreferenceStore& defaults, Logger log)
    : appPath_(std::move(appPath)),
      places_(std::move(places)),
      noMoveCheck_(noMoveCheck),
      trust_(trust),
      canCreateActiveTap_(std::move(canCreateActiveTap)),
      readBuildIdentity_(std::move(buildIdentity)),
      loginItem_(loginItem),
      defaults_(defaults),
      log_(log)
{
}

SetupFacts RunningCopy::setupFacts()
{
    SetupFacts facts;
    facts.installed = noMoveCheck_ || InstallLocation::classify(appPath_, places_).isInstalled();
    facts.trusted = trust_.isTrusted();
    facts.tapWorks = facts.trusted && canCreateActiveTap_();
    return facts;
}

const std::optional<QString>& RunningCopy::buildIdentity()
{
    if (!buildIdentity_)
        buildIdentity_ = readBuildIdentity_();
    return *buildIdentity_;
}

void RunningCopy::recordTrustedBuild(const SetupFacts& facts)
{
    if (!facts.installed || !facts.trusted)
        return;
    if (const auto& identity = buildIdentity())
        defaults_.setString(MendraSettings::trustedBuildKey, *identity);
}

void RunningCopy::ensureLoginItem()
{
    if (LaunchAtLogin::ensure(loginItem_, defaults_, InstallLocation::classify(appPath_, places_)))
        log_.log(QStringLiteral("launch at login: registered (switch on, item was missing)"));
    log_.log(QStringLiteral("launch at login: wanted=%1 status=%2")
                 .arg(logBool(LaunchAtLogin::wanted(defaults_)), loginItemStatusName(loginItem_.status())));
}

bool RunningCopy::ejectHintDue()
{
    if (ejectHint_)
        return *ejectHint_;
    bool due = defaults_.boolValue(MendraSettings::ejectHintKey);
    if (const auto volume = defaults_.string(MendraSettings::ejectVolumeKey)) {
        const QString planned = QDir::cleanPath(*volume);
        for (const QString& mount : places_.mediaMounts) {
            if (QDir::cleanPath(mount) != planned)
                continue;
            log_.error(QStringLiteral("move: %1 was to be ejected but is still there; the user is told")
                           .arg(InstallLocation::loggable(planned, places_)));
            due = true;
            break;
        }
    }
    defaults_.remove(MendraSettings::ejectHintKey);
    defaults_.remove(MendraSettings::ejectVolumeKey);
    ejectHint_ = due;
    return due;
}

bool RunningCopy::takeEjectHint()
{
    const bool due = ejectHintDue();
    ejectHint_ = false;
    return due;
}

RunningCopy::Site RunningCopy::site() const
{
    return {InstallLocation::classify(appPath_, places_).name(), InstallLocation::loggable(appPath_, places_)};
}

} // namespace mendra
