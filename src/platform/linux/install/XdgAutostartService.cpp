#include "install/XdgAutostartService.h"

#include "install/DesktopEntryFile.h"
#include "install/InstallFiles.h"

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

namespace {

// A Boolean of a desktop entry as GLib reads it: "true" or "1", "false" or "0".
std::optional<bool> boolean(const QMap<QString, QString>& keys, const QString& key)
{
    const QString value = keys.value(key);
    if (value == u"true" || value == u"1")
        return true;
    if (value == u"false" || value == u"0")
        return false;
    return std::nullopt;
}

// How the desktops' startup settings switch an entry off: Xfce and LXQt hide it, GNOME's (and Cinnamon's) and
// MATE's session settings write their own key.
bool switchedOff(const QMap<QString, QString>& keys)
{
    return boolean(keys, QStringLiteral("Hidden")) == true
        || boolean(keys, QStringLiteral("X-GNOME-Autostart-enabled")) == false
        || boolean(keys, QStringLiteral("X-MATE-Autostart-enabled")) == false;
}

} // namespace

LoginItemStatus XdgAutostartService::status() const
{
    QFile file(entryPath());
    if (!file.open(QIODevice::ReadOnly))
        return LoginItemStatus::notRegistered;
    const QMap<QString, QString> keys = DesktopEntry::mainGroup(QString::fromUtf8(file.readAll()));
    // Whichever copy it names, the entry switched off is the user's choice about this program.
    if (switchedOff(keys))
        return LoginItemStatus::requiresApproval;
    if (keys.value(QStringLiteral("Exec")) != DesktopEntry::execArgument(program_))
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
    const int error = errno;
    if (error == ENOENT)
        return std::nullopt;
    return QStringLiteral("could not remove %1: %2").arg(path, InstallFiles::errorText(error));
}

} // namespace mendra
