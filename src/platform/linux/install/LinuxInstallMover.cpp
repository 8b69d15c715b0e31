/*
 * Installs the running program's directory in an applications folder and reopens it from there.
 * moveAndRelaunch() goes through the possible destinations in order: it checks what is installed,
 * copies through copyVerified() when needed, deals with the original, stores what the next start
 * must know, updates the desktop entry, and has relaunch() start a helper and end this process.
 * The identifier and version read in the constructor are what installed copies are checked
 * against. Most methods return a failure text, with nothing for success.
 */
#include "install/LinuxInstallMover.h"

#include "install/DesktopEntryFile.h"
#include "install/DesktopIcon.h"
#include "install/InstallFiles.h"
#include "install/SystemInstallPlaces.h"

#include "fix/Settings.h"
#include "install/AppLayout.h"
#include "install/AppManifest.h"
#include "install/DesktopEntry.h"
#include "install/MoveGuard.h"
#include "install/RelaunchScript.h"
#include "shell/Brand.h"
#include "support/BundleInfo.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUuid>

namespace mendra {

namespace {

QString stringValue(const QVariantMap& info, const QString& key)
{
    const QVariant value = info.value(key);
    // A missing key and a value of another type both give an empty string, so callers need only
    // one test.
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

} // namespace

LinuxInstallMover::LinuxInstallMover(Setup setup, PreferenceStore& defaults, Logger log)
    : setup_(std::move(setup)), defaults_(defaults), log_(log)
{
    // Fields left unset in the setup get their real defaults here; values given by the caller are
    // kept.
    if (setup_.pid == 0)
        setup_.pid = QCoreApplication::applicationPid();
    if (setup_.applicationsEntries.isEmpty())
        setup_.applicationsEntries = DesktopEntryFile::applicationsFolder();
    if (setup_.icons.isEmpty())
        setup_.icons = DesktopIcon::iconsFolder();
    if (!setup_.start) {
        const QString home = setup_.places.home;
        // The home path is captured by value because the function is stored and called later. The
        // helper is detached so that it survives this process, and it works from the home folder
        // so that its working directory does not keep a medium busy.
        setup_.start = [home](const QString& program, const QStringList& arguments) -> std::optional<QString> {
            QProcess process;
            process.setProgram(program);
            process.setArguments(arguments);
            process.setWorkingDirectory(home);
            process.setStandardInputFile(QProcess::nullDevice());
            if (process.startDetached())
                return std::nullopt;
            return process.errorString();
        };
    }
    if (!setup_.terminate)
        setup_.terminate = [] { QCoreApplication::quit(); };
    if (!setup_.mediaMounts)
        setup_.mediaMounts = [] { return SystemInstallPlaces::mediaMounts(); };

    const auto info = BundleInfo::read(AppLayout::infoPlistIn(setup_.appDir));
    if (info) {
        identifier_ = stringValue(*info, QStringLiteral("CFBundleIdentifier"));
        runningVersion_ = stringValue(*info, QStringLiteral("CFBundleShortVersionString"));
    }
    // The comparison with an installed copy then still has a version to work with.
    if (runningVersion_.isEmpty())
        runningVersion_ = QStringLiteral("0");
}

std::optional<QString> LinuxInstallMover::installedVersion(const QString& appDir)
{
    const QFileInfo there(appDir);
    // exists() follows links and is false for a dangling one, which still occupies the place.
    // Nothing is returned only for a free place; an empty string means that something is there
    // without a readable version.
    if (!there.exists() && !there.isSymLink())
        return std::nullopt;
    const auto info = BundleInfo::read(AppLayout::infoPlistIn(appDir));
    return info ? stringValue(*info, QStringLiteral("CFBundleShortVersionString")) : QString();
}

std::optional<QString> LinuxInstallMover::verifySameCode(const QString& appDir) const
{
    // Without an identifier of its own, the program has nothing to compare with, so each check
    // fails and no copy is put in place.
    if (identifier_.isEmpty())
        return QStringLiteral("could not read the code signature");
    const AppManifest::Check check = AppManifest::check(appDir, identifier_);
    if (check.ok())
        return std::nullopt;
    return check.reason();
}

std::optional<QString> LinuxInstallMover::copyVerified(const QString& destination) const
{
    const QFileInfo target(destination);
    if (const auto error = InstallFiles::makeFolder(target.path()))
        return QStringLiteral("cannot create the folder: ") + *error;
    // The staging copy lies beside the destination, so that renaming stays within one folder. For
    // a destination named Mendra it is .Mendra- followed by a UUID, which is hidden and does not
    // clash with an earlier attempt.
    const QString staging = target.path() + QStringLiteral("/.") + target.fileName() + u'-'
        + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    // Whatever goes wrong from here on, the staging copy goes with it.
    const auto failed = [&staging](const QString& reason) -> std::optional<QString> {
        (void)InstallFiles::removeTree(staging);
        return reason;
    };
    if (const auto error = InstallFiles::copyTree(setup_.appDir, staging))
        return failed(*error);
    // The copy itself is checked, not the source, so a copy damaged on the way never reaches the
    // destination.
    if (const auto error = verifySameCode(staging))
        return failed(*error);
    if (const auto error = InstallFiles::clearDownloadOrigin(staging))
        return failed(QStringLiteral("could not clear the download origin (%1)").arg(*error));
    // Until this call the destination is untouched, and after a failure only the staging copy has
    // to go.
    const InstallFiles::Placement placed = InstallFiles::putInPlace(staging, destination);
    if (placed.failure)
        return failed(QStringLiteral("cannot put the copy in place: ") + *placed.failure);
    // The new copy is in place: an old one that will not go is only left behind.
    if (!placed.replaced.isEmpty())
        if (const auto error = InstallFiles::removeTree(placed.replaced))
            log_.error(QStringLiteral("move: the copy is in place, but the one it replaced was left behind: ") + *error);
    return std::nullopt;
}

EjectPlan LinuxInstallMover::ejectPlan() const
{
    const std::optional<QStringList> mounts = setup_.mediaMounts();
    // No list means that the mounts could not be read, which differs from an empty list.
    if (!mounts)
        log_.error(QStringLiteral("move: removable media unknown; nothing is ejected, the user is told"));
    const EjectPlan plan = MoveGuard::ejectPlan(setup_.appDir, mounts);
    log_.log(QStringLiteral("move: eject plan ") + plan.description());
    return plan;
}

void LinuxInstallMover::pointDesktopEntryAt(const QString& app) const
{
    const QString entry = setup_.applicationsEntries + QStringLiteral("/mendra.desktop");
    // Failures here are only logged, because the copy is already in place and usable without its
    // menu entry or icon.
    if (const auto error = DesktopEntryFile::write(entry, DesktopEntry::handlerEntry(AppLayout::programIn(app))))
        log_.error(QStringLiteral("move: could not point the desktop entry at the copy: ") + *error);
    if (const auto error = DesktopIcon::install(app, setup_.icons))
        log_.error(QStringLiteral("move: could not install the icon: ") + *error);
}

bool LinuxInstallMover::relaunch(const QString& app, const EjectPlan& eject)
{
    const QStringList arguments = RelaunchScript::arguments(qint32(setup_.pid), app, eject);
    // The helper must be running before this process is told to quit; if it cannot start, the
    // program stays open.
    if (const auto error = setup_.start(QStringLiteral("/bin/sh"), arguments)) {
        log_.error(QStringLiteral("relaunch: could not start the helper: ") + *error);
        return false;
    }
    setup_.terminate();
    return true;
}

bool LinuxInstallMover::restart()
{
    // The program stays where it is, so there is no medium to eject.
    return relaunch(setup_.appDir, EjectPlan::none());
}

std::optional<QString> LinuxInstallMover::moveAndRelaunch()
{
    const InstallLocation location = InstallLocation::classify(setup_.appDir, setup_.places);
    const QString leftAlone =
        QStringLiteral("the %1 already there could not be verified, so it was left alone").arg(Brand::name);
    QStringList failures;

    for (const QString& destination : MoveGuard::destinations(setup_.places, Brand::name)) {
        const auto attempt = [&]() -> std::optional<QString> {
            const std::optional<QString> installed = installedVersion(destination);
            bool copy = true;
            if (installed) {
                // The copy found there is verified before its version is considered, and one that
                // fails is neither replaced nor opened.
                if (verifySameCode(destination))
                    return leftAlone;
                const auto order = MoveGuard::compareVersions(*installed, runningVersion_);
                if (!order)
                    return leftAlone;
                // Ascending means that the installed copy is older. With 1.3 running, an installed
                // 1.2 is replaced, while 1.3 or 1.4 is kept and opened.
                if (*order != VersionOrder::ascending) {
                    log_.log(QStringLiteral("move: a same-or-newer copy is installed at %1; opening it")
                                 .arg(destination));
                    copy = false;
                }
            }
            if (copy)
                if (const auto error = copyVerified(destination))
                    return error;

            EjectPlan plan = EjectPlan::none();
            // A disk image gets an eject plan, and the original on it is not moved to the trash.
            if (location == InstallLocation::diskImage) {
                plan = ejectPlan();
            } else if (location.trashOriginalAfterMove()) {
                // The home Trash lives in the data folder, which a fresh account may not have yet.
                (void)InstallFiles::makeFolder(
                    QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
                QFile original(setup_.appDir);
                // The copy is already in place, so an original that stays behind does not fail the
                // move.
                if (!original.moveToTrash())
                    log_.error(QStringLiteral("move: could not trash the original: ") + original.errorString());
            }
            // Stored before relaunch(), which ends this process; the copy reads it afterwards.
            defaults_.setBool(MendraSettings::ejectHintKey, MoveGuard::tellUserToEject(location, plan));
            // The moved copy looks whether the medium went: gio may be missing, or the medium busy.
            if (plan.volume)
                defaults_.setString(MendraSettings::ejectVolumeKey, *plan.volume);
            else
                defaults_.remove(MendraSettings::ejectVolumeKey);
            pointDesktopEntryAt(destination);
            if (relaunch(destination, plan))
                return std::nullopt;
            return Brand::name
                + QStringLiteral(" was copied, but could not be reopened from there; open it from your applications "
                                 "menu");
        };
        const std::optional<QString> failure = attempt();
        if (!failure)
            return std::nullopt;
        // Each failure is prefixed with its folder, and the next destination is tried. The joined
        // text reads like "folder: reason; folder: reason".
        failures.append(QFileInfo(destination).path() + QStringLiteral(": ") + *failure);
    }
    const QString problem = failures.join(QStringLiteral("; "));
    log_.error(QStringLiteral("move: not moved: ") + problem);
    return problem;
}

} // namespace mendra
