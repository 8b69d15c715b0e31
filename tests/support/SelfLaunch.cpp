/*
 * Runs a single test of this executable again in a child process and collects how it ended and
 * what it printed. runSelf joins the two halves: startSelf launches the child and hands over the
 * QProcess, finishSelf waits on it and fills a SelfRun. A caller that has to act while the child
 * runs calls the halves itself and keeps the QProcess alive between them.
 */
#include "support/SelfLaunch.h"

#include <QCoreApplication>
#include <QProcess>

namespace mendra::testsupport {

QString SelfRun::line(const QString& prefix) const
{
    for (const QString& l : output.split(u'\n'))
        if (l.startsWith(prefix))
            return l.mid(prefix.size()).trimmed();
    return {};
}

std::unique_ptr<QProcess> startSelf(const QString& test, const QMap<QString, QString>& env,
                                    const QStringList& wrapper)
{
    auto process = std::make_unique<QProcess>();
    // Starts from this process's whole environment, so an entry of `env` replaces a variable of
    // the same name and the rest is inherited.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (auto it = env.begin(); it != env.end(); ++it)
        environment.insert(it.key(), it.value());
    process->setProcessEnvironment(environment);
    process->setProcessChannelMode(QProcess::MergedChannels);
    QStringList arguments = {QStringLiteral("--gtest_filter=") + test, QStringLiteral("--gtest_also_run_disabled_tests")};
    if (wrapper.isEmpty()) {
        process->start(QCoreApplication::applicationFilePath(), arguments);
    } else {
        // With the wrapper {"dbus-run-session", "--"} the command becomes: dbus-run-session --
        // <this executable> --gtest_filter=... and so on.
        arguments.prepend(QCoreApplication::applicationFilePath());
        process->start(wrapper.first(), wrapper.mid(1) + arguments);
    }
    return process;
}

SelfRun finishSelf(QProcess& process, int timeoutMs)
{
    SelfRun run;
    run.finished = process.waitForFinished(timeoutMs);
    if (!run.finished) {
        process.kill();
        // kill() only asks for the end; this second, bounded wait lets QProcess note it before the
        // exit status and output are read.
        process.waitForFinished(5000);
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = QString::fromLocal8Bit(process.readAll());
    return run;
}

SelfRun runSelf(const QString& test, const QMap<QString, QString>& env, const QStringList& wrapper, int timeoutMs)
{
    const std::unique_ptr<QProcess> process = startSelf(test, env, wrapper);
    return finishSelf(*process, timeoutMs);
}

} // namespace mendra::testsupport
