#pragma once
#include "fix/AppIdentity.h"

#include <QString>

#include <optional>

namespace mendra {

// A running application as the clipboard route's choice needs it.
struct RunningApplication {
    qint32 pid = 0;
    // The application's bundle identifier: on Linux the class part of its windows' WM_CLASS; absent when it
    // has no window that names one.
    std::optional<QString> bundleID;
    // The folder that holds the process's executable (on Linux /proc/<pid>/exe, resolved, without the file
    // name); absent when it cannot be read.
    std::optional<QString> executableFolder;
    // Its text boxes keep their text when it is set over the accessibility interface (IgnoredWrites): it is
    // written through the clipboard, as Electron applications are.
    bool ignoresTextWrites = false;

    bool operator==(const RunningApplication&) const = default;
};

// The applications of the desktop. Synchronous and quick; GUI thread only.
class RunningApplications {
public:
    RunningApplications() = default;
    virtual ~RunningApplications() = default;
    Q_DISABLE_COPY_MOVE(RunningApplications)

    // The application in front, with its process and bundle identifier; nothing when none is.
    virtual std::optional<AppIdentity> frontmost() = 0;
    // The running application with process `pid`; nothing when no such process runs.
    virtual std::optional<RunningApplication> application(qint32 pid) = 0;
};

} // namespace mendra
