#pragma once
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

namespace mendra::testsupport {

// One run of this test executable in a process of its own.
struct SelfRun {
    bool finished = false;
    int exitCode = -1; // -1 after a crash or a kill
    QString output;    // standard output and error, merged

    // The rest of the first output line that starts with `prefix`, trimmed; empty when there is none.
    QString line(const QString& prefix) const;
};

// Runs the disabled test `test` ("Suite.DISABLED_Name") of this executable in a new process, with `env` added
// to the environment. A non-empty `wrapper` ("dbus-run-session", "--") is run with the executable as its tail.
SelfRun runSelf(const QString& test, const QMap<QString, QString>& env = {}, const QStringList& wrapper = {},
                int timeoutMs = 120'000);

// Starts the same run and returns at once, with standard output and error merged.
std::unique_ptr<QProcess> startSelf(const QString& test, const QMap<QString, QString>& env = {},
                                    const QStringList& wrapper = {});
// Waits for a started run to end (killing it after `timeoutMs`) and tells how it went.
SelfRun finishSelf(QProcess& process, int timeoutMs = 120'000);

} // namespace mendra::testsupport
