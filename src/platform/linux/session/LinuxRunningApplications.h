#pragma once
#include "capture/IgnoredWrites.h"
#include "capture/RunningApplications.h"

#include <QHash>

#include <functional>
#include <memory>

namespace mendra {

class FrontApplication;
class X11Display;

// The desktop's applications as X11 and the process table show them: the front one from the window manager,
// a process's bundle identifier from the WM_CLASS of its windows (the window manager's client list), its
// executable's folder from the resolved <proc>/<pid>/exe link, and whether its text boxes ignore writes over the
// accessibility bus from its toolkit and class. GUI thread only.
class LinuxRunningApplications final : public RunningApplications {
public:
    // How a program's boxes are known to ignore writes: the accessibility toolkit of a process (nothing when it
    // cannot be told), and the programs known to.
    struct Writes {
        std::function<std::optional<QString>(qint32 pid)> toolkitOf;
        std::shared_ptr<const IgnoredWrites> ignored;
    };

    // The display may be absent (no window names a class then); `procRoot` is /proc but in tests. Without
    // `writes` no program ignores writes. The front application and the display must outlive this object.
    LinuxRunningApplications(const X11Display* display, const FrontApplication& front,
                             QString procRoot = QStringLiteral("/proc"), Writes writes = {});

    std::optional<AppIdentity> frontmost() override;
    std::optional<RunningApplication> application(qint32 pid) override;

    // The folder of the executable that `exeLink` (a /proc/<pid>/exe link) points to, even when the file was
    // replaced or deleted since the process started; nothing when the link cannot be read.
    static std::optional<QString> executableFolder(const QString& exeLink);

    // When the process of the <proc>/<pid> folder `process` started (the clock ticks of its stat file); nothing
    // when that cannot be read.
    static std::optional<qint64> startTime(const QString& process);

private:
    std::optional<QString> classOf(qint32 pid) const;
    // The toolkit of a process, asked once per process: a later process with the same number starts later.
    std::optional<QString> toolkitOf(qint32 pid, const QString& process);

    const X11Display* display_;
    const FrontApplication& front_;
    QString procRoot_;
    Writes writes_;
    struct Toolkit {
        qint64 started;
        QString name;
    };
    QHash<qint32, Toolkit> toolkits_;
};

} // namespace mendra
