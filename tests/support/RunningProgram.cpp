/*
 * Runs the built program as a child process in the rig's X session and judges it from outside, by
 * its output, its exit status, /proc and its preference file. A start counts as done once the
 * startup line is in the log, and later waits poll that same growing log. Freezing and thawing
 * work by signals, and quitting records that the end was asked for, which the destructor needs to
 * tell a crash from a wanted end.
 */
#include "RunningProgram.h"

#include "RigApps.h"

#include "support/JsonFilePreferenceStore.h"
#include "support/Logger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>

#include <csignal>

namespace mendra::rig {

RunningProgram::RunningProgram() : places_(std::make_unique<ProgramPlaces>()), program_(path()) {}

RunningProgram::RunningProgram(QString program) : program_(std::move(program)) {}

RunningProgram::~RunningProgram()
{
    // It may end by itself (a relaunch, a second launch handing over), but never by a signal nobody sent.
    if (process_.state() != QProcess::NotRunning)
        process_.waitForFinished(0);
    // The wait of zero above lets QProcess notice an exit the event loop has not delivered yet;
    // otherwise a crash just before this point would still look like a running program.
    if (process_.state() == QProcess::NotRunning && process_.exitStatus() == QProcess::CrashExit && !quitAsked_)
        ADD_FAILURE() << "the program crashed during the test (signal " << process_.exitCode() << ")\n"
                      << qPrintable(log());
    if (process_.state() == QProcess::NotRunning)
        return;
    // A stopped process does not act on SIGTERM until it is continued.
    thaw();
    process_.terminate();
    if (!process_.waitForFinished(5000))
        process_.kill();
    process_.waitForFinished(2000);
}

QString RunningProgram::path()
{
    return QStringLiteral(MENDRA_BINARY_DIR "/Corvane/bin/mendra");
}

std::optional<QString> RunningProgram::logUnreadable()
{
    // With journald the lines never reach the output that log() reads, so start and waitForLog
    // could only time out; RunningProgramTest skips on this text.
    if (QFileInfo::exists(QStringLiteral("/run/systemd/journal/socket")))
        return QStringLiteral("the program logs to journald here; its lines are read on standard error");
    return std::nullopt;
}

namespace {

// Other tests run the program at the same time on displays of their own: count only this session's copies.
bool onThisDisplay(const QString& pid)
{
    QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
    if (!environ.open(QIODevice::ReadOnly))
        return false;
    const QByteArray display = "DISPLAY=" + qgetenv("DISPLAY");
    // Entries are separated by NUL and compared whole, so DISPLAY=:1 does not match DISPLAY=:10.
    return environ.readAll().split('\0').contains(display);
}

} // namespace

int RunningProgram::copies()
{
    int count = 0;
    // The exe links in /proc name the real file, so links in our own path are resolved before
    // comparing.
    const QString target = QFileInfo(path()).canonicalFilePath();
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        pid.toInt(&number);
        if (number && QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget() == target
            && onThisDisplay(pid))
            ++count;
    }
    return count;
}

QHash<QString, QVariant> preferenceFile()
{
    QFile file(JsonFilePreferenceStore::defaultPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return JsonFilePreferenceStore::parse(file.readAll()).value_or(QHash<QString, QVariant>());
}

int runTool(const QString& program, const QStringList& arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    // Blocks without running the event loop. A tool that cannot start, crashes or takes over 30
    // seconds gives -1, apart from its own exit codes.
    if (!tool.waitForFinished(30000) || tool.exitStatus() != QProcess::NormalExit)
        return -1;
    return tool.exitCode();
}

int runDefaults(const QStringList& arguments)
{
    return runTool(QStringLiteral(MENDRA_BINARY_DIR "/tools/mendra-defaults"), arguments);
}

bool RunningProgram::start(const QStringList& arguments, const QVariantMap& preferences)
{
    if (places_ && !places_->isValid()) {
        log_ += QStringLiteral("(the test could not lay out the program's places below %1)\n").arg(QDir::tempPath());
        return false;
    }
    // Written before the process starts, so that the program can find them during its startup.
    if (!preferences.isEmpty()) {
        StderrLogSink sink;
        JsonFilePreferenceStore store(JsonFilePreferenceStore::defaultPath(), Logger(sink, LogCategory::app));
        for (auto it = preferences.begin(); it != preferences.end(); ++it)
            store.setObject(it.key(), it.value());
    }
    // On the session's X display, as the user's desktop starts it, whatever platform the tests draw with.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    process_.setProcessEnvironment(env);
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.start(program_, arguments);
    return process_.waitForStarted(5000) && waitForLog(QStringLiteral("startup: location="), 1, 20000);
}

QVariantMap RunningProgram::preferences()
{
    StderrLogSink sink;
    JsonFilePreferenceStore store(JsonFilePreferenceStore::defaultPath(), Logger(sink, LogCategory::app));
    QVariantMap values;
    for (const QString& key : store.keys())
        values.insert(key, store.object(key));
    return values;
}

QString RunningProgram::log()
{
    // Reading takes the output away from QProcess, so log_ holds the only full copy and other
    // methods must come through here.
    log_ += QString::fromUtf8(process_.readAll());
    return log_;
}

namespace {

// Whether every thread of `pid` has stopped: a stop is only asked by the signal, and a thread busy on another
// core may read one more event before it takes it.
bool allThreadsStopped(qint64 pid)
{
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    const QStringList threads = tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // No threads listed means the process is gone, which does not count as stopped.
    if (threads.isEmpty())
        return false;
    for (const QString& thread : threads) {
        QFile stat(tasks.filePath(thread + QStringLiteral("/stat")));
        if (!stat.open(QIODevice::ReadOnly))
            return false;
        const QByteArray line = stat.readAll();
        // The state follows the command's name, which is in parentheses and may hold anything.
        const qsizetype close = line.lastIndexOf(')');
        // For "12 (a) b) T 1" the last parenthesis closes the name "a) b", and the state T stands
        // two characters after it. T is a stop by signal, t one by a tracer.
        if (close < 0 || close + 2 >= line.size() || (line[close + 2] != 'T' && line[close + 2] != 't'))
            return false;
    }
    return true;
}

} // namespace

void RunningProgram::freeze()
{
    // The id is 0 when nothing runs, and kill with 0 would stop the test's own process group.
    if (process_.processId() <= 0)
        return;
    ::kill(pid_t(process_.processId()), SIGSTOP);
    EXPECT_TRUE(waitUntil([this] { return allThreadsStopped(process_.processId()); }, 5000))
        << "the program did not stop";
}

void RunningProgram::thaw()
{
    if (process_.processId() > 0)
        ::kill(pid_t(process_.processId()), SIGCONT);
}

bool RunningProgram::quit(int timeoutMs)
{
    // Set before the signal goes out, so the destructor reports no crash even when the program
    // dies of it. After a timeout the program is left running for the destructor to end.
    quitAsked_ = true;
    thaw();
    process_.terminate();
    if (!waitUntil([this] { return process_.state() == QProcess::NotRunning; }, timeoutMs))
        return false;
    log();
    return process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
}

bool RunningProgram::waitForLog(const QString& text, int count, int timeoutMs)
{
    // Counts over the whole log, not from this call on: when the text is there once already,
    // waiting for the next one takes a count of 2.
    return waitUntil([&] { return log().count(text) >= count; }, timeoutMs);
}

void RunningProgramTest::SetUp()
{
    // A missing rig fails the test while journald only skips it; both macros return, so the second
    // check runs inside the rig alone.
    if (!accessibilityUp())
        GTEST_FAIL() << "run through scripts/xsession-rig (ctest does)";
    if (const auto why = RunningProgram::logUnreadable())
        GTEST_SKIP() << qPrintable(*why);
}

} // namespace mendra::rig
