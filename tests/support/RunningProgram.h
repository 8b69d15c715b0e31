#pragma once
#include "ProgramPlaces.h"

#include <QHash>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace mendra::rig {

// The program's preference file as it is now; empty when there is none or it cannot be read.
QHash<QString, QVariant> preferenceFile();
// Runs `program` with `arguments` to its end; its exit code, or -1.
int runTool(const QString& program, const QStringList& arguments);
// Runs this build's mendra-defaults with `arguments`, as a script would; its exit code, or -1.
int runDefaults(const QStringList& arguments);

// This build's program started in the rig's X session, as the user would start it, with its log read from its
// standard error. Ended when this goes.
class RunningProgram {
public:
    // This build's own program, among places of its own (a home folder and a system applications folder that do
    // not hold it): a copy that is not installed, wherever the checkout lies.
    RunningProgram();
    // The program at `program`, a copy laid out among places the caller made (ProgramPlaces), which must outlive it.
    explicit RunningProgram(QString program);
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    static QString path();
    // Why the program's log cannot be read here (it goes to journald); nothing when it can.
    static std::optional<QString> logUnreadable();
    // Processes that run this build's program now on this session's display.
    static int copies();
    // What the program's preference file holds now.
    static QVariantMap preferences();

    // Writes `preferences` into the preference file it reads, starts it with `arguments` and waits for start-up's
    // "startup: location=" line. False when it did not come; log() then tells why.
    bool start(const QStringList& arguments = {}, const QVariantMap& preferences = {});

    // Everything it logged so far.
    QString log();
    // Waits until `text` occurs `count` times in the log.
    bool waitForLog(const QString& text, int count = 1, int timeoutMs = 30000);
    bool isRunning() const { return process_.state() == QProcess::Running; }
    qint64 pid() const { return process_.processId(); }
    // Asks it to end as the system does (SIGTERM) and waits until it has; true when it ended by itself with
    // status 0.
    bool quit(int timeoutMs = 15000);
    // Stops and continues it (SIGSTOP, SIGCONT), as a debugger or a hung process would leave it. It is continued
    // before it is ended.
    void freeze();
    void thaw();

private:
    std::unique_ptr<ProgramPlaces> places_;
    QString program_;
    QProcess process_;
    QString log_;
    bool quitAsked_ = false;
};

// What every test of the running program needs: the rig's accessibility bus, and the program's log on standard
// error (where it goes to journald instead, the test is skipped). A fixture that adds to it returns from its own
// SetUp when this one failed or skipped (HasFatalFailure, IsSkipped).
class RunningProgramTest : public ::testing::Test {
protected:
    void SetUp() override;
};

} // namespace mendra::rig
