#pragma once
#include "install/EjectPlan.h"
#include "install/InstallMover.h"
#include "install/InstallPlaces.h"
#include "support/Logger.h"
#include "support/PreferenceStore.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace mendra {

// The installer on this desktop. The application directory is copied into <system applications>/Corvane, or
// else <user applications>/Corvane, through a hidden staging copy in the same folder that must match the
// build's manifest and loses its download-origin attributes before it takes the destination's place. A copy of
// this program already there is replaced when older, opened when the same or newer, and left alone when it
// does not verify or its version cannot be read. A copy started from the download folder goes to the Trash
// afterwards; one started from removable or read-only media has that medium ejected by the helper. The desktop
// entry that handles mendra:// URLs (and lists the program in the applications menu) is pointed at the installed
// copy, and the copy's icon installed where the desktop's icon theme finds it. The helper is /bin/sh in a session of its
// own: it waits for this process to end, then opens the installed program.
class LinuxInstallMover final : public InstallMover {
public:
    struct Setup {
        QString appDir;                 // the running application directory
        InstallPlaces places;
        qint64 pid = 0;                 // the process the helper waits for; 0: this one
        QString applicationsEntries;    // where desktop entries go; empty: $XDG_DATA_HOME/applications
        QString icons;                  // where icon themes go; empty: $XDG_DATA_HOME/icons
        // Starts a detached process; the description of the failure, nothing when it started. Default: a
        // detached QProcess (its own session).
        std::function<std::optional<QString>(const QString& program, const QStringList& arguments)> start;
        // Ends this program. Default: QCoreApplication::quit().
        std::function<void()> terminate;
        // The mount points of removable or read-only media; nothing when unknown. Default: the mount table.
        std::function<std::optional<QStringList>()> mediaMounts;
    };

    LinuxInstallMover(Setup setup, PreferenceStore& defaults, Logger log);

    std::optional<QString> moveAndRelaunch() override;
    bool restart() override;

    // Hands over to the application directory `app`: starts the helper, then terminates. False (logged) when
    // the helper could not be started; terminate is then not called.
    bool relaunch(const QString& app, const EjectPlan& eject);
    // The plan for the medium the running copy was started from.
    EjectPlan ejectPlan() const;

    // The version of the program at `appDir`: nothing when nothing is there; the empty text when something is
    // there whose Info.plist has no readable version.
    static std::optional<QString> installedVersion(const QString& appDir);

private:
    // Why the copy at `appDir` is not this program's code; nothing when it is.
    std::optional<QString> verifySameCode(const QString& appDir) const;
    // Copies the running program to `destination` through a verified staging copy; leaves nothing behind but
    // the destination's folder when it fails. Once the copy is in place it has worked: a copy it replaced that
    // cannot be removed is logged and left behind.
    std::optional<QString> copyVerified(const QString& destination) const;
    // Points the desktop entry at `app` and installs its icon; a failure is only logged.
    void pointDesktopEntryAt(const QString& app) const;

    Setup setup_;
    PreferenceStore& defaults_;
    Logger log_;
    QString identifier_;
    QString runningVersion_;
};

} // namespace mendra
