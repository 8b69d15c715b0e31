/*
 * Names the user's folders for menu and autostart entries, and writes entry text as UTF-8 through
 * InstallFiles::writeShared(), whose failure text is passed on unchanged.
 */
#include "install/DesktopEntryFile.h"

#include "install/InstallFiles.h"

#include <QStandardPaths>

namespace mendra::DesktopEntryFile {

std::optional<QString> write(const QString& path, const QString& text)
{
    return InstallFiles::writeShared(path, text.toUtf8());
}

QString applicationsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/applications");
}

QString autostartFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart");
}

} // namespace mendra::DesktopEntryFile
