/*
 * Replaces a text file as a whole, so a reader finds the old content or the new, and names the
 * per-user folders for application and autostart entries; write returns an error message, or
 * nothing on success.
 */
#include "DesktopEntryFile.h"

#include "InstallFiles.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace mendra::DesktopEntryFile {

std::optional<QString> write(const QString& path, const QString& text)
{
    const QString folder = QFileInfo(path).path();
    if (const auto error = InstallFiles::makeFolder(folder))
        return QStringLiteral("could not create %1: %2").arg(folder, *error);
    QSaveFile file(path);
    const QByteArray bytes = text.toUtf8();
    // The mode is set before commit renames the temporary file into place, so the file never
    // appears without it; a failure before that leaves an existing file untouched.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()
        || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                | QFileDevice::ReadOther)
        || !file.commit())
        return QStringLiteral("could not write %1: %2").arg(path, file.errorString());
    return std::nullopt;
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
