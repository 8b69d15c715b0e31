#pragma once
#include "capture/RunningApplications.h"

namespace mendra {

class FrontApplication;
class X11Display;

// The desktop's applications as X11 and the process table show them: the front one from the window manager,
// a process's bundle identifier from the WM_CLASS of its windows (the window manager's client list), its
// executable's folder from the resolved <proc>/<pid>/exe link. GUI thread only.
class LinuxRunningApplications final : public RunningApplications {
public:
    // The display may be absent (no window names a class then); `procRoot` is /proc but in tests. The front
    // application and the display must outlive this object.
    LinuxRunningApplications(const X11Display* display, const FrontApplication& front,
                             QString procRoot = QStringLiteral("/proc"));

    std::optional<AppIdentity> frontmost() override;
    std::optional<RunningApplication> application(qint32 pid) override;

    // The folder of the executable that `exeLink` (a /proc/<pid>/exe link) points to, even when the file was
    // replaced or deleted since the process started; nothing when the link cannot be read.
    static std::optional<QString> executableFolder(const QString& exeLink);

private:
    std::optional<QString> classOf(qint32 pid) const;

    const X11Display* display_;
    const FrontApplication& front_;
    QString procRoot_;
};

} // namespace mendra
