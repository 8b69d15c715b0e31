/*
 * Lays out a throw-away home and system applications folder below a temporary directory and points
 * the environment at them. The constructor does this in one go and reports failure only through
 * isValid(). lasting() tries several base folders until one yields a valid layout, and
 * installedCopy() builds on it by copying this build into the system folder. The folders go away
 * with the object, so a copied program is usable only while its places live.
 */
#include "ProgramPlaces.h"

#include "install/SystemInstallPlaces.h"

#include "install/AppLayout.h"
#include "install/InstallLocation.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace mendra::rig {

namespace {

// Resolves symbolic links in the path; an empty result tells the constructor that there is no
// directory.
QString made(const QTemporaryDir& dir)
{
    return dir.isValid() ? QDir(dir.path()).canonicalPath() : QString();
}

} // namespace

// The initializers rely on the members' declaration order: home() reads root_, and both variables
// need finished paths. Destruction runs in reverse, so the variables go before the folder they
// name.
ProgramPlaces::ProgramPlaces(const QString& base, SystemFolder system)
    : dir_(base + QStringLiteral("/.mendra-places-XXXXXX")),
      root_(made(dir_)),
      systemApplications_(root_
                          + (system == SystemFolder::unwritable ? QStringLiteral("/not-a-folder/opt")
                                                                : QStringLiteral("/opt"))),
      homeVariable_("HOME", QFile::encodeName(home())),
      systemVariable_(SystemInstallPlaces::systemApplicationsVariable, QFile::encodeName(systemApplications_))
{
    // The empty root has to be tested first: downloads() would then be /home/Downloads on the real
    // machine, and mkpath would try to create it.
    if (root_.isEmpty() || !QDir().mkpath(downloads()))
        return;
    // A plain file in the path makes creating anything below it fail even for root, whom
    // permission bits would not stop.
    if (system == SystemFolder::unwritable) {
        QFile blocker(root_ + QStringLiteral("/not-a-folder"));
        if (!blocker.open(QIODevice::WriteOnly) || blocker.write("a file, not a folder\n") < 0)
            return;
    } else if (!QDir().mkpath(systemApplications_)) {
        return;
    }
    valid_ = true;
}

std::unique_ptr<ProgramPlaces> ProgramPlaces::lasting(const InstallPlaces& machine, SystemFolder system,
                                                      QString* whyNot)
{
    QStringList tried;
    // The list is evaluated once, before any candidate changes HOME, so homePath() still gives the
    // real home folder.
    for (const QString& candidate :
         {QStringLiteral(MENDRA_BINARY_DIR), QStringLiteral("/var/tmp"), QDir::homePath()}) {
        // Empty for a folder that does not exist, which is passed over without an entry in
        // `tried`.
        const QString folder = QFileInfo(candidate).canonicalFilePath();
        if (folder.isEmpty())
            continue;
        const InstallLocation location = InstallLocation::classify(folder + QStringLiteral("/Corvane"), machine);
        if (location == InstallLocation::translocated || location == InstallLocation::diskImage) {
            tried.append(QStringLiteral("%1 (%2)").arg(folder, location.name()));
            continue;
        }
        auto places = std::make_unique<ProgramPlaces>(folder, system);
        // A failed attempt is destroyed at the end of this pass, before the next candidate is set
        // up.
        if (places->isValid())
            return places;
        tried.append(QStringLiteral("%1 (cannot be written)").arg(folder));
    }
    *whyNot = QStringLiteral("no folder outside the temporary folders and media to lay out the places in: ")
        + tried.join(QStringLiteral(", "));
    return nullptr;
}

InstallPlaces ProgramPlaces::installPlaces() const
{
    InstallPlaces places = InstallPlaces::standard(home(), downloads(), {});
    places.systemApplications = systemApplications_;
    return places;
}

std::optional<ProgramPlaces::Installed> ProgramPlaces::installedCopy(const InstallPlaces& machine, QString* whyNot)
{
    std::unique_ptr<ProgramPlaces> places = lasting(machine, SystemFolder::writable, whyNot);
    if (!places)
        return std::nullopt;
    const auto program = places->copyOfThisBuild(places->systemApplications() + QStringLiteral("/Corvane"), whyNot);
    if (!program)
        return std::nullopt;
    // Hands over the places along with the program, since dropping them would delete the copy.
    return Installed{std::move(places), *program};
}

std::optional<QString> ProgramPlaces::copyOfThisBuild(const QString& appDir, QString* whyNot) const
{
    const auto fail = [whyNot](const QString& why) -> std::optional<QString> {
        if (whyNot)
            *whyNot = why;
        return std::nullopt;
    };
    // Given an existing folder, cp would put the copy inside it, at appDir/Corvane, and the path
    // returned below would be wrong. For the same reason only the parent is created next.
    if (QFileInfo::exists(appDir))
        return fail(appDir + QStringLiteral(" exists already"));
    if (!QDir().mkpath(QFileInfo(appDir).path()))
        return fail(QStringLiteral("cannot make the folder of ") + appDir);
    // As a user's file manager or archive tool copies it: modes and symbolic links kept.
    QProcess copy;
    // Brings cp's error output into readAll(), for the failure message.
    copy.setProcessChannelMode(QProcess::MergedChannels);
    copy.start(QStringLiteral("cp"), {QStringLiteral("-a"), QStringLiteral("--"),
                                      QStringLiteral(MENDRA_BINARY_DIR "/Corvane"), appDir});
    if (!copy.waitForFinished(120000) || copy.exitStatus() != QProcess::NormalExit || copy.exitCode() != 0)
        return fail(QStringLiteral("cp -a failed: ") + QString::fromLocal8Bit(copy.readAll()));
    return AppLayout::programIn(appDir);
}

} // namespace mendra::rig
