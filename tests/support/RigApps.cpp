#include "support/RigApps.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QTimer>

#include <signal.h>

namespace mendra::rig {

bool inSession()
{
    return qgetenv("MENDRA_XSESSION_RIG") == "1";
}

bool accessibilityUp()
{
    return inSession() && qgetenv("MENDRA_XSESSION_RIG_A11Y") == "1";
}

QString fixture(const QString& name)
{
    return QStringLiteral(MENDRA_SOURCE_DIR "/tests/e2e/fixtures/") + name;
}

bool waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QEventLoop loop;
        QTimer::singleShot(25, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

std::optional<QString> xdotool(const QStringList& args, int timeoutMs)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), args);
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        process.kill();
        process.waitForFinished(1000);
        return std::nullopt;
    }
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

bool pressKeys(const QStringList& keys, int repeat)
{
    QStringList args{QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("--delay"),
                     QStringLiteral("20")};
    for (int i = 0; i < repeat; ++i)
        args += keys;
    return xdotool(args).has_value();
}

QJsonArray accessibleTexts(qint64 pid)
{
    QProcess process;
    process.start(QStringLiteral("/usr/bin/python3"),
                  {fixture(QStringLiteral("atspi_dump.py")), QString::number(pid)});
    if (!process.waitForFinished(20000) || process.exitCode() != 0) {
        process.kill();
        process.waitForFinished(1000);
        return {};
    }
    return QJsonDocument::fromJson(process.readAllStandardOutput()).array();
}

std::unique_ptr<App> App::start(const QString& program, const QStringList& args, const QStringList& environment)
{
    std::unique_ptr<App> app(new App);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    for (const QString& entry : environment)
        env.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
    app->process_.setProcessEnvironment(env);
    app->process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    app->process_.setStandardOutputFile(QProcess::nullDevice());
    app->process_.start(program, args);
    if (!app->process_.waitForStarted(10000))
        return nullptr;
    const QString pid = QString::number(app->pid());
    const bool shown = waitUntil([&] {
        const auto windows = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                      pid});
        if (!windows || windows->isEmpty())
            return false;
        app->window_ = windows->section(QLatin1Char('\n'), 0, 0);
        return true;
    });
    return shown ? std::move(app) : nullptr;
}

App::~App()
{
    thaw();
    process_.terminate();
    if (!process_.waitForFinished(3000)) {
        process_.kill();
        process_.waitForFinished(3000);
    }
}

bool App::activate()
{
    return xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window_}).has_value()
        && waitUntil([this] { return xdotool({QStringLiteral("getactivewindow")}) == window_; }, 5000);
}

std::optional<QRect> App::geometry()
{
    // xwininfo, as xdotool's geometry adds the window manager's frame offset once more.
    QProcess process;
    process.start(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window_});
    if (!process.waitForFinished(10000) || process.exitCode() != 0)
        return std::nullopt;
    QMap<QString, int> values;
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QString key = line.section(QLatin1Char(':'), 0, 0).trimmed();
        values.insert(key, line.section(QLatin1Char(':'), 1).trimmed().toInt());
    }
    return QRect(values.value(QStringLiteral("Absolute upper-left X")), values.value(QStringLiteral("Absolute upper-left Y")),
                 values.value(QStringLiteral("Width")), values.value(QStringLiteral("Height")));
}

void App::freeze()
{
    if (pid() > 0)
        ::kill(pid_t(pid()), SIGSTOP);
}

void App::thaw()
{
    if (pid() > 0)
        ::kill(pid_t(pid()), SIGCONT);
}

} // namespace mendra::rig
