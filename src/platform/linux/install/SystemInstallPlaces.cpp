/*
 * Builds the install places from Qt's standard paths and the environment, then fills in the media
 * mounts, which are read afresh from the kernel's mount table at each call.
 */
#include "install/SystemInstallPlaces.h"

#include "install/DiskImages.h"
#include "support/BuildConfig.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace mendra::SystemInstallPlaces {

std::optional<QStringList> mediaMounts()
{
    QFile table(QStringLiteral("/proc/self/mountinfo"));
    if (!table.open(QIODevice::ReadOnly))
        return std::nullopt;
    return DiskImages::mountPoints(table.readAll());
}

InstallPlaces current()
{
    QStringList temporary{QDir::cleanPath(QDir::tempPath()), QStringLiteral("/tmp")};
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty())
        temporary.append(QDir::cleanPath(runtime));
    // Without TMPDIR, tempPath() is /tmp as well, so the list would name it twice.
    temporary.removeDuplicates();
    InstallPlaces places = InstallPlaces::standard(
        QDir::homePath(), QStandardPaths::writableLocation(QStandardPaths::DownloadLocation), temporary);
    // An unreadable mount table counts as no media here; only mediaMounts() itself tells the two
    // apart.
    places.mediaMounts = mediaMounts().value_or(QStringList());
    if (buildconfig::e2e) {
        const QString system = qEnvironmentVariable(systemApplicationsVariable);
        if (QDir::isAbsolutePath(system))
            places.systemApplications = QDir::cleanPath(system);
    }
    return places;
}

} // namespace mendra::SystemInstallPlaces
