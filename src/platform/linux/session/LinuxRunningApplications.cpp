#include "session/LinuxRunningApplications.h"

#include "session/FrontApplication.h"
#include "session/X11Display.h"

#include <QFile>
#include <QFileInfo>

namespace mendra {

LinuxRunningApplications::LinuxRunningApplications(const X11Display* display, const FrontApplication& front,
                                                   QString procRoot, Writes writes)
    : display_(display), front_(front), procRoot_(std::move(procRoot)), writes_(std::move(writes))
{
}

std::optional<AppIdentity> LinuxRunningApplications::frontmost()
{
    return front_.current();
}

std::optional<RunningApplication> LinuxRunningApplications::application(qint32 pid)
{
    if (pid <= 0)
        return std::nullopt;
    const QString process = procRoot_ + QLatin1Char('/') + QString::number(pid);
    if (!QFileInfo(process).isDir())
        return std::nullopt;
    RunningApplication app{pid, classOf(pid), executableFolder(process + QStringLiteral("/exe"))};
    if (writes_.toolkitOf && writes_.ignored) {
        if (const auto toolkit = toolkitOf(pid, process))
            app.ignoresTextWrites = writes_.ignored->ignores({*toolkit, app.bundleID});
    }
    return app;
}

std::optional<QString> LinuxRunningApplications::toolkitOf(qint32 pid, const QString& process)
{
    const std::optional<qint64> started = startTime(process);
    if (const auto known = toolkits_.constFind(pid); started && known != toolkits_.cend() && known->started == *started)
        return known->name;
    const std::optional<QString> toolkit = writes_.toolkitOf(pid);
    if (toolkit && started)
        toolkits_.insert(pid, {*started, *toolkit});
    return toolkit;
}

std::optional<qint64> LinuxRunningApplications::startTime(const QString& process)
{
    QFile file(process + QStringLiteral("/stat"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // "pid (name) state ppid ...": the name may hold spaces and parentheses, so the fields are read after its end;
    // the start time is the 22nd field, the 20th after the name.
    const QByteArray stat = file.read(4096);
    const qsizetype nameEnd = stat.lastIndexOf(')');
    if (nameEnd < 0)
        return std::nullopt;
    const QList<QByteArray> fields = stat.mid(nameEnd + 2).split(' ');
    if (fields.size() < 20)
        return std::nullopt;
    bool number = false;
    const qint64 ticks = fields[19].toLongLong(&number);
    return number ? std::optional<qint64>(ticks) : std::nullopt;
}

std::optional<QString> LinuxRunningApplications::executableFolder(const QString& exeLink)
{
    QString target = QFileInfo(exeLink).symLinkTarget();
    if (target.isEmpty())
        return std::nullopt;
    // The kernel marks an executable that was removed or replaced after the start; its folder still holds
    // the application.
    const QLatin1String deleted(" (deleted)");
    if (target.endsWith(deleted))
        target.chop(deleted.size());
    return QFileInfo(target).absolutePath();
}

std::optional<QString> LinuxRunningApplications::classOf(qint32 pid) const
{
    if (const auto front = front_.current(); front && front->pid == pid && front->bundleID)
        return front->bundleID;
    if (!display_)
        return std::nullopt;
    for (const unsigned long window : display_->cardinals(display_->root(), "_NET_CLIENT_LIST")) {
        if (display_->cardinal(window, "_NET_WM_PID") != static_cast<unsigned long>(pid))
            continue;
        if (auto name = display_->wmClass(window))
            return name;
    }
    return std::nullopt;
}

} // namespace mendra
