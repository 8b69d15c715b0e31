/*
 * Builds the fixed Linux set of install folders around one user's home, taking the download and
 * temporary folders from the caller.
 */
#include "install/InstallPlaces.h"

#include <QDir>

namespace mendra {

InstallPlaces InstallPlaces::standard(const QString& home, const QString& downloads,
                                      const QStringList& temporaryFolders)
{
    InstallPlaces places;
    places.home = home;
    places.systemApplications = QStringLiteral("/opt");
    places.userApplications = QDir::cleanPath(home + QStringLiteral("/Applications"));
    places.downloads = downloads;
    places.temporaryFolders = temporaryFolders;
    // mediaMounts stays empty here, so until a caller fills it only these two roots mark removable
    // media.
    places.mediaRoots = {QStringLiteral("/media"), QStringLiteral("/run/media")};
    return places;
}

} // namespace mendra
