/*
 * Sorts a path into a kind of place by comparing its text with known folders. classify() makes
 * path and folders uniform through standardised() and asks isBelow() about one group after
 * another, the first match deciding. It does not follow links; normalised() does, by asking the
 * file system. loggable() builds on classify() to shorten paths for the log.
 */
#include "install/InstallLocation.h"

#include <QDir>
#include <QFileInfo>

namespace mendra {

QString InstallLocation::name() const
{
    switch (value_) {
    case applications:
        return QStringLiteral("applications");
    case userApplications:
        return QStringLiteral("userApplications");
    case translocated:
        return QStringLiteral("translocated");
    case diskImage:
        return QStringLiteral("diskImage");
    case downloads:
        return QStringLiteral("downloads");
    case other:
        break;
    }
    return QStringLiteral("other");
}

QString InstallLocation::standardised(const QString& path, const QString& home)
{
    // Only a lone ~ or a leading ~/ is expanded; a form such as ~name is left as it is.
    QString expanded = path;
    if (expanded == u'~' || expanded.startsWith(QStringLiteral("~/")))
        expanded = home + expanded.mid(1);
    return expanded.isEmpty() ? expanded : QDir::cleanPath(expanded);
}

bool InstallLocation::isBelow(const QString& path, const QString& folder)
{
    if (folder.isEmpty() || path.isEmpty())
        return false;
    const QString root = QDir::cleanPath(folder);
    // The closing slash keeps /media from matching /mediafoo, and a folder does not count as below
    // itself. Only the folder is cleaned here, so the path must come in clean.
    const QString prefix = root.endsWith(u'/') ? root : root + u'/';
    return path.startsWith(prefix) && path.size() > prefix.size();
}

InstallLocation InstallLocation::classify(const QString& path, const InstallPlaces& places)
{
    const QString home = places.home.isEmpty() ? QString() : QDir::cleanPath(places.home);
    const QString p = standardised(path, home);
    const auto belowAny = [&p, &home](const QStringList& folders) {
        for (const QString& folder : folders)
            if (isBelow(p, standardised(folder, home)))
                return true;
        return false;
    };
    // Temporary folders and media roots go ahead of the applications folders, so a copy inside
    // both counts as translocated or diskImage.
    if (belowAny(places.temporaryFolders))
        return translocated;
    if (belowAny(places.mediaRoots))
        return diskImage;
    if (isBelow(p, standardised(places.systemApplications, home)))
        return applications;
    if (isBelow(p, standardised(places.userApplications, home)))
        return userApplications;
    // A read-only mount elsewhere; an applications folder on one still counts as installed.
    if (belowAny(places.mediaMounts))
        return diskImage;
    // xdg-user-dirs switches the download folder off by pointing it at the home folder: then there is none.
    const QString downloadFolder = standardised(places.downloads, home);
    if (downloadFolder != home && isBelow(p, downloadFolder))
        return downloads;
    return other;
}

QString InstallLocation::normalised(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    // canonicalFilePath() is empty for a path that does not exist; such a path is only made
    // absolute and cleaned.
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

QString InstallLocation::loggable(const QString& path, const InstallPlaces& places)
{
    const QString home = places.home.isEmpty() ? QString() : QDir::cleanPath(places.home);
    const QString p = standardised(path, home);
    if (classify(p, places) == translocated) {
        const QStringList parts = p.split(u'/', Qt::SkipEmptyParts);
        return QStringLiteral("<temporary>/") + (parts.isEmpty() ? QString() : parts.last());
    }
    // With home /home/u, /home/u/Apps/x becomes ~/Apps/x. A home of / is left out, since cutting
    // its one character would turn /opt/x into ~opt/x.
    if (!home.isEmpty() && home != u'/' && (p == home || isBelow(p, home)))
        return u'~' + p.mid(home.size());
    return p;
}

} // namespace mendra
