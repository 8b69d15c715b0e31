/*
 * Keeps the login item as a single desktop entry file: registering writes it, unregistering
 * deletes it, and the status is read back from it each time. No state is remembered between calls,
 * so changes made to the file by other programs show up at the next status().
 */
#include "XdgAutostartService.h"

#include "DesktopEntryFile.h"
#include "InstallFiles.h"

#include "install/DesktopEntry.h"

#include <QFile>

#include <cerrno>
#include <unistd.h>

namespace mendra {

XdgAutostartService::XdgAutostartService(QString program, QString folder)
    : program_(std::move(program)), folder_(folder.isEmpty() ? DesktopEntryFile::autostartFolder() : std::move(folder))
{
}

QString XdgAutostartService::entryPath() const
{
    return folder_ + QStringLiteral("/mendra.desktop");
}

LoginItemStatus XdgAutostartService::status() const
{
    QFile file(entryPath());
    if (!file.open(QIODevice::ReadOnly))
        return LoginItemStatus::notRegistered;
    const QMap<QString, QString> keys = DesktopEntry::mainGroup(QString::fromUtf8(file.readAll()));
    // An absent Hidden or X-GNOME-Autostart-enabled key reads as an empty string and so does not
    // switch the entry off. Exec has to equal the quoted form of this program exactly; an entry
    // with extra arguments counts as not registered.
    if (keys.value(QStringLiteral("Hidden")) == u"true"
        || keys.value(QStringLiteral("X-GNOME-Autostart-enabled")) == u"false"
        || keys.value(QStringLiteral("Exec")) != DesktopEntry::execArgument(program_))
        return LoginItemStatus::notRegistered;
    return LoginItemStatus::enabled;
}

std::optional<QString> XdgAutostartService::registerItem()
{
    return DesktopEntryFile::write(entryPath(), DesktopEntry::autostartEntry(program_));
}

std::optional<QString> XdgAutostartService::unregisterItem()
{
    const QString path = entryPath();
    if (::unlink(QFile::encodeName(path).constData()) == 0)
        return std::nullopt;
    // Saved at once, because later calls may overwrite errno. A file that is already gone counts
    // as success, so unregistering twice is no error.
    const int error = errno;
    if (error == ENOENT)
        return std::nullopt;
    return QStringLiteral("could not remove %1: %2").arg(path, InstallFiles::errorText(error));
}

} // namespace mendra
