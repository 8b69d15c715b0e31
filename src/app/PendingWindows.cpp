#include "PendingWindows.h"

#include <QDir>
#include <QStandardPaths>

namespace mendra {

namespace {

bool under(const QString& path, const QString& folder)
{
    if (folder.isEmpty())
        return false;
    const QString prefix = QDir::cleanPath(folder) + u'/';
    return (QDir::cleanPath(path) + u'/').startsWith(prefix) && QDir::cleanPath(path) + u'/' != prefix;
}

} // namespace

PendingWindows::PendingWindows(QString appPath, QString home, bool noMoveCheck, AccessibilityTrust& trust,
                               std::function<bool()> canCreateActiveTap, Logger log)
    : appPath_(std::move(appPath)),
      home_(std::move(home)),
      noMoveCheck_(noMoveCheck),
      trust_(trust),
      canCreateActiveTap_(std::move(canCreateActiveTap)),
      log_(log)
{
}

QString PendingWindows::location(const QString& path, const QString& home, const QString& downloads)
{
    if (under(path, QStringLiteral("/opt")))
        return QStringLiteral("applications");
    if (under(path, home + QStringLiteral("/Applications")))
        return QStringLiteral("userApplications");
    if (under(path, QStringLiteral("/media")) || under(path, QStringLiteral("/run/media")))
        return QStringLiteral("diskImage");
    if (under(path, downloads))
        return QStringLiteral("downloads");
    return QStringLiteral("other");
}

QString PendingWindows::loggable(const QString& path, const QString& home)
{
    const QString clean = QDir::cleanPath(path);
    if (!home.isEmpty() && (clean == QDir::cleanPath(home) || under(clean, home)))
        return u'~' + clean.mid(QDir::cleanPath(home).size());
    return clean;
}

SetupFacts PendingWindows::setupFacts()
{
    const QString where = location(appPath_, home_, QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
    SetupFacts facts;
    facts.installed = noMoveCheck_ || where == u"applications" || where == u"userApplications";
    facts.trusted = trust_.isTrusted();
    facts.tapWorks = facts.trusted && canCreateActiveTap_();
    return facts;
}

ShellWindows::LaunchSite PendingWindows::launchSite()
{
    return {location(appPath_, home_, QStandardPaths::writableLocation(QStandardPaths::DownloadLocation)),
            loggable(appPath_, home_)};
}

void PendingWindows::requested(const QString& window)
{
    log_.info(QStringLiteral("window: %1 asked for; no window is built yet").arg(window));
}

} // namespace mendra
