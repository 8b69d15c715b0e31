/*
 * Copies the program's PNG icons from an application directory into an icon theme folder, keeping
 * their relative paths, and stops at the first failure; icons already copied stay.
 */
#include "install/DesktopIcon.h"

#include "install/InstallFiles.h"

#include "install/AppLayout.h"
#include "install/DesktopEntry.h"

#include <QDirIterator>
#include <QFile>
#include <QStandardPaths>

namespace mendra::DesktopIcon {

QString iconsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/icons");
}

std::optional<QString> install(const QString& appDir, const QString& folder)
{
    const QString source = AppLayout::themeIconsIn(appDir);
    const QString target = (folder.isEmpty() ? iconsFolder() : folder) + QStringLiteral("/hicolor");
    const QString fileName = DesktopEntry::iconName + QStringLiteral(".png");
    // A missing source folder yields no files, and the install then succeeds without doing
    // anything.
    QDirIterator it(source, {fileName}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        // <size>x<size>/apps/mendra.png, where the theme's index looks for applications' icons of that size.
        QFile icon(file);
        if (!icon.open(QIODevice::ReadOnly))
            return QStringLiteral("could not read %1: %2").arg(file, icon.errorString());
        // With a source ending in /hicolor, the file's remainder is /48x48/apps/mendra.png, which
        // is appended to the target.
        if (const auto error = InstallFiles::writeShared(target + file.mid(source.size()), icon.readAll()))
            return error;
    }
    return std::nullopt;
}

} // namespace mendra::DesktopIcon
