#include "session/LinuxRunningApplications.h"

#include "session/FrontApplication.h"
#include "session/X11Display.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <climits>
#include <fcntl.h>
#include <unistd.h>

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
    // Read with the system's calls: on every fix's road, where QFile's machinery costs more than the read.
    const int fd = ::open(QFile::encodeName(process + QStringLiteral("/stat")).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    char buffer[4096];
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    if (got <= 0)
        return std::nullopt;
    // "pid (name) state ppid ...": the name may hold spaces and parentheses, so the fields are read after its end;
    // the start time is the 22nd field, the 20th after the name.
    const QByteArray stat = QByteArray::fromRawData(buffer, got);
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
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink(QFile::encodeName(exeLink).constData(), buffer, sizeof buffer);
    if (length <= 0 || length >= ssize_t(sizeof buffer))
        return std::nullopt;
    QString target = QFile::decodeName(QByteArray(buffer, length));
    if (QDir::isRelativePath(target)) // never so under /proc, but a link may say so
        target = QFileInfo(exeLink).absoluteDir().filePath(target);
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
