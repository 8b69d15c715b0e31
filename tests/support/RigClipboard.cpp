/*
 * Runs other clipboard clients as child processes: xclip for a single write or read, and test
 * fixtures that stay up as owner or manager. Waiting goes through waitUntil, so this process keeps
 * handling events and can itself answer a child that asks for the clipboard. A fixture's first
 * line on standard output says whether it took its role; its start function returns an object only
 * after that line, and the object kills the process when it goes.
 */
#include "support/RigClipboard.h"

#include "support/RigApps.h"

#include <QTemporaryFile>

namespace mendra::rig {

std::optional<QByteArray> runToEnd(const QString& program, const QStringList& args, int timeoutMs)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, args);
    const bool ended = waitUntil([&] { return process.state() == QProcess::NotRunning; }, timeoutMs);
    if (!ended) {
        process.kill();
        process.waitForFinished(3000);
        return std::nullopt;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput();
}

bool xclipWrite(const QByteArray& data, const QString& target)
{
    QTemporaryFile file;
    // The flush matters: xclip opens the file by name and sees only what has left our buffer. The
    // file is removed on return, so xclip must be done with it by then.
    if (!file.open() || file.write(data) != data.size() || !file.flush())
        return false;
    QStringList args{QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-i")};
    if (!target.isEmpty())
        args += {QStringLiteral("-t"), target};
    args.append(file.fileName());
    // xclip reads the file, then serves from a child of its own that holds none of our pipes.
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(QStringLiteral("xclip"), args);
    return waitUntil([&] { return process.state() == QProcess::NotRunning; }, 15000)
        && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

std::optional<QByteArray> xclipRead(const QString& target)
{
    return runToEnd(QStringLiteral("xclip"),
                    {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-o"),
                     QStringLiteral("-t"), target});
}

std::unique_ptr<ClipboardOwner> ClipboardOwner::start(const QMap<QString, QString>& files, const QStringList& never)
{
    QStringList args;
    // A QMap is walked in key order, so the types are passed sorted, not in the order the caller
    // added them.
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        args += {QStringLiteral("--type"), it.key() + QLatin1Char('=') + it.value()};
    for (const QString& type : never)
        args += {QStringLiteral("--never"), type};
    return launch(std::unique_ptr<ClipboardOwner>(new ClipboardOwner),
                  QStringLiteral(MENDRA_BINARY_DIR "/tests/mendra_clipboard_owner_fixture"), args);
}

std::unique_ptr<ClipboardOwner> ClipboardOwner::startWithForms(const QList<Form>& targets, int paceMs)
{
    std::unique_ptr<ClipboardOwner> owner(new ClipboardOwner);
    QStringList args{QStringLiteral("--pace"), QString::number(paceMs)};
    for (qsizetype i = 0; i < targets.size(); ++i) {
        const Form& form = targets[i];
        QString bytes = QString::fromLatin1(form.data.toHex());
        // Hex doubles the size, so 4096 bytes make an argument of 8192 characters; from 4097 on it
        // is '@' and a path, and '@' is no hex digit. The index in the file name keeps forms with
        // equal targets apart.
        if (form.data.size() > 4096)
            bytes = QLatin1Char('@') + writeFile(owner->files_, QStringLiteral("target%1").arg(i), form.data);
        args += {QStringLiteral("--target"), form.target, form.type, QString::number(form.format), bytes};
    }
    return launch(std::move(owner), QStringLiteral(MENDRA_BINARY_DIR "/tests/mendra_clipboard_forms_fixture"), args);
}

std::unique_ptr<ClipboardOwner> ClipboardOwner::launch(std::unique_ptr<ClipboardOwner> owner, const QString& program,
                                                       const QStringList& args)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    owner->process_.setProcessEnvironment(env);
    owner->process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    owner->process_.start(program, args);
    const bool owned = waitUntil([&] {
        return owner->process_.canReadLine() || owner->process_.state() == QProcess::NotRunning;
    });
    // A fixture that exited without a word gives an empty line here and fails the comparison.
    // Returning nothing destroys the owner, which ends a process still running.
    if (!owned || owner->process_.readLine().trimmed() != "owned")
        return nullptr;
    return owner;
}

ClipboardOwner::~ClipboardOwner()
{
    // It may hang on purpose: it is ended at once.
    process_.kill();
    process_.waitForFinished(3000);
}

std::unique_ptr<ClipboardManager> ClipboardManager::start(Reads reads)
{
    std::unique_ptr<ClipboardManager> manager(new ClipboardManager);
    manager->process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList arguments;
    if (reads == Reads::everyCopy)
        arguments.append(QStringLiteral("--read-every-copy"));
    manager->process_.start(QStringLiteral(MENDRA_BINARY_DIR "/tests/mendra_clipboard_manager_fixture"), arguments);
    const bool started = waitUntil([&] {
        return manager->process_.canReadLine() || manager->process_.state() == QProcess::NotRunning;
    });
    // Takes the first line alone; reports that follow it stay buffered for readLines.
    if (!started || manager->process_.readLine().trimmed() != "managing")
        return nullptr;
    return manager;
}

QList<int> ClipboardManager::saves()
{
    // Output arrives while the event loop runs, so a test waiting for a save has to call this from
    // waitUntil, not from a bare loop.
    readLines();
    return saves_;
}

QList<int> ClipboardManager::reads()
{
    readLines();
    return reads_;
}

void ClipboardManager::readLines()
{
    // Both accessors come through here, so a line of either kind is kept whichever is called.
    // "saved 3" appends 3 to saves_, "read -1" appends -1 to reads_; an incomplete line waits for
    // the next call.
    while (process_.canReadLine()) {
        const QByteArray line = process_.readLine().trimmed();
        if (line.startsWith("saved "))
            saves_.append(line.mid(6).toInt());
        else if (line.startsWith("read "))
            reads_.append(line.mid(5).toInt());
    }
}

ClipboardManager::~ClipboardManager()
{
    process_.kill();
    process_.waitForFinished(3000);
}

} // namespace mendra::rig
