// mendra-e2e-fix: one fix on whatever is in front, without the application shell. Composes the live desktop
// (the Linux adapters and the live selection reader), the real fix pipeline and the HTTP fix client against a
// local service, runs the fix and prints how it ended. End-to-end builds only.
#include "OneFixRun.h"
#include "StepClock.h"
#include "TimedAdapters.h"

#include "secrets/SecretServiceKeychainBackend.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonDocument>
#include <QProcess>
#include <QTimer>

#include <QCoroTask>

#include <cstdio>

using namespace mendra;

namespace {

// Flushes after each line, so output read through a pipe shows up as soon as a run ends. The line
// is an argument to a fixed format, so a percent sign in it prints as it stands.
void say(FILE* to, const QString& line)
{
    std::fprintf(to, "%s\n", qPrintable(line));
    std::fflush(to);
}

// Runs `command` through the shell while the event loop goes on (this process may own the clipboard a reset
// reads); true when it ended with status 0.
bool runBetween(const QString& command)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    // An error can come without a finished signal, as when the shell cannot be started, so either
    // signal ends the loop.
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
    if (!process.waitForStarted(5000))
        return false;
    // The command may already have ended during waitForStarted, with its finished signal spent
    // before the loop ran. Entering the loop then would wait for a signal that does not come
    // again.
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    // An exit code means something only after a normal exit, so a shell ended by a signal counts
    // as a failure whatever its code.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Lets the event loop run for a moment.
void settle()
{
    QEventLoop loop;
    QTimer::singleShot(50, &loop, &QEventLoop::quit);
    loop.exec();
}

// What the command line asked for. main keeps it on its stack until the event loop has ended, and
// the coroutine relies on that, since it holds only a reference.
struct Settings {
    QUrl base;
    LiveDesktop::Options desktop;
    bool secretService = false;
    bool json = false;
    int runs = 1;
    QString before;
};

// Runs the fixes one after the other and yields the exit status: 2 when set-up or a command
// between runs fails, 1 when at least one fix did not land, otherwise 0. The order of the locals
// matters: the log sink and the clock come first, so they are destroyed last, after the desktop
// and the fix that were given references to them.
QCoro::Task<int> fixes(const Settings& settings)
{
    // The clipboard routes' lines (never the text) go to standard error.
    StderrLogSink sink;
    // Every call the fix makes of the desktop, timed by step.
    StepClock steps;
    // A copy, because settings is const and the decorate hook refers to the clock local to this
    // call.
    LiveDesktop::Options options = settings.desktop;
    options.decorate = [&steps](LinuxSelectionReading::Adapters& adapters) {
        TimedAdapters::decorate(adapters, steps);
    };
    LiveDesktop desktop(sink, std::move(options));
    if (!desktop.display) {
        say(stderr, QStringLiteral("e2e-fix: no X display (DISPLAY is empty or unreachable)"));
        co_return 2;
    }
    std::unique_ptr<SecretServiceKeychainBackend> keychain;
    // Without --secret-service the pointer stays null, and OneFixRun receives null in place of a
    // keychain.
    if (settings.secretService)
        keychain = std::make_unique<SecretServiceKeychainBackend>();
    auto fix = std::make_unique<OneFixRun>(desktop, settings.base, keychain.get(), &steps);

    int failures = 0;
    // A fix that does not land is counted and the next run still goes ahead, while a failed
    // command ends the series. With --runs 3 and one miss, three results are printed and the
    // status is 1.
    for (int i = 0; i < settings.runs; ++i) {
        if (!settings.before.isEmpty() && !runBetween(settings.before)) {
            say(stderr, QStringLiteral("e2e-fix: the command before run %1 failed").arg(i + 1));
            co_return 2;
        }
        const OneFixRun::Report report = co_await fix->run();
        if (!report.landed())
            ++failures;
        if (settings.json) {
            QJsonObject line = report.toJson(fix->pipeline().timing);
            line.insert(QStringLiteral("run"), i + 1);
            say(stdout, QString::fromUtf8(QJsonDocument(line).toJson(QJsonDocument::Compact)));
        } else {
            say(stdout, QStringLiteral("outcome: ") + report.outcome.toString());
            say(stdout, QStringLiteral("pill: ") + (report.pill ? report.pill->title() : QString()));
        }
    }
    // The pipeline's pending notices end when it goes; their waits end through the event loop.
    fix.reset();
    settle();
    co_return failures == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("mendra-e2e-fix"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Runs one fix on the application in front through the live reader, the fix pipeline and the fixing "
        "service at BASE, and prints the outcome. Exit status 0 when the fix landed and was seen in place, 1 when "
        "not, 2 on a usage or set-up error."));
    parser.addHelpOption();
    const QCommandLineOption baseOption(QStringLiteral("base"),
                                        QStringLiteral("The fixing service, e.g. http://127.0.0.1:8080 (required)."),
                                        QStringLiteral("URL"));
    const QCommandLineOption pasteOption(
        QStringLiteral("paste-class"),
        QStringLiteral("A window class (WM_CLASS) that takes the clipboard route too; may be repeated."),
        QStringLiteral("CLASS"));
    const QCommandLineOption secretOption(
        QStringLiteral("secret-service"),
        QStringLiteral("Keep the device key in the Secret Service, as the application does (default: in memory)."));
    const QCommandLineOption jsonOption(
        QStringLiteral("json"),
        QStringLiteral("Print each run as one JSON line: outcome, pill, the run's figures in milliseconds "
                       "(totalMs, readMs, requestMs, localMs = totalMs - requestMs, and steps: the time of each "
                       "step by phase and kind, such as read.focus or write.confirm) and the pipeline's timing."));
    const QCommandLineOption runsOption(QStringLiteral("runs"),
                                        QStringLiteral("Fixes to run one after the other (default 1)."),
                                        QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption beforeOption(
        QStringLiteral("before-each"),
        QStringLiteral("A shell command run before every fix (not timed), e.g. one that puts the text back."),
        QStringLiteral("COMMAND"));
    parser.addOptions({baseOption, pasteOption, secretOption, jsonOption, runsOption, beforeOption});
    parser.process(app);

    Settings settings;
    const auto base = OneFixRun::validBase(parser.value(baseOption));
    if (!base) {
        say(stderr, QStringLiteral("e2e-fix: --base needs a service address this build accepts "
                                   "(http://127.0.0.1:PORT in an end-to-end build)"));
        return 2;
    }
    settings.base = *base;
    for (const QString& windowClass : parser.values(pasteOption))
        settings.desktop.extraPasteClasses.insert(windowClass);
    settings.secretService = parser.isSet(secretOption);
    settings.json = parser.isSet(jsonOption);
    bool ok = false;
    settings.runs = parser.value(runsOption).toInt(&ok);
    // Text such as "abc" leaves ok false, while "0" and "-2" parse but fall below 1; both cases
    // end with status 2.
    if (!ok || settings.runs < 1) {
        say(stderr, QStringLiteral("e2e-fix: --runs needs a positive number"));
        return 2;
    }
    settings.before = parser.value(beforeOption);

    // Stands if the loop ends before the coroutine has delivered a result.
    int status = 2;
    // Started from inside the event loop, because the coroutine can finish without suspending, for
    // example when there is no display. An exit() called before exec() has no effect, and the
    // program would then wait for ever.
    QTimer::singleShot(0, &app, [&] {
        QCoro::connect(fixes(settings), &app, [&](int result) {
            status = result;
            // This only ends the loop; the result travels in status, which main returns.
            QCoreApplication::exit(0);
        });
    });
    app.exec();
    return status;
}
