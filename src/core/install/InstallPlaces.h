#pragma once
#include <QString>
#include <QStringList>

namespace mendra {

// The folders that decide where a copy of the program runs from and where it is installed. The system fills them
// in (src/platform/linux); tests and demos point every one of them into a temporary tree.
//
// On this desktop the applications folders are /opt (the system's) and ~/Applications (the user's, the folder
// that AppImage integration tools use); the program's directory in either is named after the product. Removable
// and read-only media stand for the disk image a download is opened from, and a temporary folder (/tmp, the
// runtime folder, where AppImages are mounted) for a copy that runs from a throw-away location.
struct InstallPlaces {
    QString home;
    QString systemApplications; // /opt
    QString userApplications;   // <home>/Applications
    QString downloads;          // the XDG download folder; none when it is the home folder
    QStringList temporaryFolders;
    QStringList mediaRoots;     // /media, /run/media: removable media are mounted below them
    QStringList mediaMounts;    // mount points of removable or read-only media (see DiskImages)

    // The system's folders for a user whose home is `home` (tests use them with a made-up home).
    static InstallPlaces standard(const QString& home, const QString& downloads, const QStringList& temporaryFolders);

    bool operator==(const InstallPlaces&) const = default;
};

} // namespace mendra
