/*
 * Measures the running copy and keeps the preferences that depend on the result. The build
 * identity is computed once on the reader thread, handed over through a shared future, and then
 * cached and stored from the calling side. The install location is classified afresh at each use,
 * while the eject answer is worked out once and cached, because working it out removes the
 * preferences it came from.
 */
#include "shell/RunningCopy.h"

#include "fix/Settings.h"
#include "install/InstallLocation.h"
#include "install/LaunchAtLogin.h"

#include <QDir>
#include <QPromise>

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
    reader_.setMaxThreadCount(1);
}

RunningCopy::~RunningCopy()
{
    reader_.waitForDone();
}

SetupFacts RunningCopy::setupFacts()
{
    SetupFacts facts;
    facts.installed = noMoveCheck_ || InstallLocation::classify(appPath_, places_).isInstalled();
    facts.trusted = trust_.isTrusted();
    // The short-circuit means tapWorks is never true while trusted is false.
    facts.tapWorks = facts.trusted && canCreateActiveTap_();
    return facts;
}

QFuture<std::optional<QString>> RunningCopy::readIdentity()
{
    if (!reading_) {
        auto promise = std::make_shared<QPromise<std::optional<QString>>>();
        reading_ = promise->future();
        promise->start();
        // The task captures copies of the promise and the function, not this, so the reader thread
        // touches no member.
        reader_.start([promise, read = readBuildIdentity_] {
            promise->addResult(read());
            promise->finish();
        });
    }
    return *reading_;
}

const std::optional<QString>& RunningCopy::buildIdentity()
{
    // The outer optional says whether the read has ended, the inner one whether it gave an
    // identity. A read that gave nothing is therefore cached too and not repeated.
    if (!buildIdentity_)
        buildIdentity_ = readIdentity().result();
    return *buildIdentity_;
}

void RunningCopy::recordTrustedBuild(const SetupFacts& facts)
{
    if (!facts.installed || !facts.trusted)
        return;
    const auto record = [this](const std::optional<QString>& identity) {
        buildIdentity_ = identity;
        // An identity that could not be read leaves the stored build as it was.
        if (identity)
            defaults_.setString(MendraSettings::trustedBuildKey, *identity);
    };
    if (buildIdentity_) {
        record(*buildIdentity_);
        return;
    }
    // Naming context_ runs the continuation on that object's thread, so the members are not
    // written from the reader thread.
    readIdentity().then(&context_, [record](const std::optional<QString>& identity) { record(identity); });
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
        // Both sides are cleaned before comparing, so "/media/disk/" matches "/media/disk".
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
    // Both keys go even when no hint is due; from here on ejectHint_ holds the answer for this
    // run.
    defaults_.remove(MendraSettings::ejectHintKey);
    defaults_.remove(MendraSettings::ejectVolumeKey);
    ejectHint_ = due;
    return due;
}

bool RunningCopy::takeEjectHint()
{
    const bool due = ejectHintDue();
    // Set to false rather than emptied, so later calls answer from the cache without looking at
    // preferences or mounts again.
    ejectHint_ = false;
    return due;
}

RunningCopy::Site RunningCopy::site() const
{
    return {InstallLocation::classify(appPath_, places_).name(), InstallLocation::loggable(appPath_, places_)};
}

} // namespace mendra
