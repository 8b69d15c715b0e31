#include "support/RigApps.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <signal.h>
#include <string.h>
#include <unistd.h>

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

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile out(path);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size()) << path.toStdString();
    return path;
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

namespace {

// What the independent accessibility client prints about process `pid`; empty when it failed.
QJsonArray dumped(qint64 pid, const QStringList& options = {})
{
    QProcess process;
    process.start(QStringLiteral("/usr/bin/python3"),
                  QStringList{fixture(QStringLiteral("atspi_dump.py")), QString::number(pid)} + options);
    if (!process.waitForFinished(20000) || process.exitCode() != 0) {
        process.kill();
        process.waitForFinished(1000);
        return {};
    }
    return QJsonDocument::fromJson(process.readAllStandardOutput()).array();
}

} // namespace

QJsonArray accessibleTexts(qint64 pid, bool buttons)
{
    return dumped(pid, buttons ? QStringList{QStringLiteral("--buttons")} : QStringList{});
}

QJsonArray accessibleTree(qint64 pid)
{
    return dumped(pid, {QStringLiteral("--tree")});
}

QList<qint64> webDocumentSizes(qint64 pid)
{
    QList<qint64> sizes;
    for (const QJsonValue& document : dumped(pid, {QStringLiteral("--documents")}))
        sizes.append(document[QStringLiteral("children")].toInteger());
    return sizes;
}

QList<Control> accessibleControls(qint64 pid)
{
    QList<Control> controls;
    for (const QJsonValue& node : dumped(pid, {QStringLiteral("--controls")})) {
        const QJsonArray rect = node[QStringLiteral("extents")].toArray();
        controls.append({node[QStringLiteral("role")].toString(), node[QStringLiteral("name")].toString(),
                         node[QStringLiteral("description")].toString(), node[QStringLiteral("checked")].toBool(),
                         node[QStringLiteral("focused")].toBool(),
                         QRect(rect.at(0).toInt(), rect.at(1).toInt(), rect.at(2).toInt(), rect.at(3).toInt())});
    }
    return controls;
}

std::optional<Control> findControl(qint64 pid, const QString& role, const QString& name)
{
    for (const Control& control : accessibleControls(pid))
        if (control.role == role && control.name == name)
            return control;
    return std::nullopt;
}

bool clickAt(QPoint at)
{
    return xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                    QStringLiteral("click"), QStringLiteral("1")})
        .has_value();
}

bool scrollIntoView(qint64 pid, const QString& window, const QString& role, const QString& name)
{
    const auto frame = findControl(pid, QStringLiteral("frame"), window);
    // Over the page's own margin, where no box of the page takes the wheel for itself.
    if (!frame || !xdotool({QStringLiteral("mousemove"), QString::number(frame->rect.left() + 8),
                            QString::number(frame->rect.center().y())}))
        return false;
    return waitUntil(
        [&] {
            const auto found = findControl(pid, role, name);
            if (found && frame->rect.contains(found->rect))
                return true;
            xdotool({QStringLiteral("click"), QStringLiteral("5")});
            return false;
        },
        20000);
}

std::optional<QString> firstCellText(qint64 pid)
{
    const QJsonArray sheets = dumped(pid, {QStringLiteral("--sheets")});
    if (sheets.isEmpty())
        return std::nullopt;
    return sheets.first()[QStringLiteral("first")].toString();
}

std::optional<QString> focusedText(qint64 pid)
{
    for (const QJsonValue& node : accessibleTexts(pid))
        if (node[QStringLiteral("focused")].toBool())
            return node[QStringLiteral("text")].toString();
    return std::nullopt;
}

namespace {

// How long a program may take to show its window (a browser on a fresh profile, an office suite): every test of
// the suite may be starting programs at once on a loaded machine. The wait ends when the window comes.
constexpr int startBound = 120000;

// The processes of this machine, by what /proc tells of them.
QList<pid_t> processes(const std::function<bool(pid_t)>& which)
{
    QList<pid_t> found;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool numeric = false;
        const pid_t pid = pid_t(entry.toInt(&numeric));
        if (numeric && pid != ::getpid() && which(pid))
            found.append(pid);
    }
    return found;
}

QByteArray procFile(pid_t pid, const char* name)
{
    QFile file(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Living members of process group `group` (zombies are dead: whoever inherited them reaps them).
QList<pid_t> livingInGroup(pid_t group)
{
    return processes([group](pid_t pid) {
        // "pid (name) state ppid pgrp ...": the name may hold spaces and parentheses, so read after its end.
        const QByteArray stat = procFile(pid, "stat");
        const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
        return fields.size() > 2 && fields[0] != "Z" && fields[2].toInt() == group;
    });
}

// Processes whose command line names `path`: helpers that left the process group but work in its files.
QList<pid_t> mentioning(const QString& path)
{
    const QByteArray needle = path.toLocal8Bit();
    return processes([&needle](pid_t pid) {
        const QByteArray stat = procFile(pid, "stat");
        return procFile(pid, "cmdline").contains(needle) && stat.mid(stat.lastIndexOf(')') + 2, 1) != "Z";
    });
}

// TERM, a grace period while the event loop runs, then KILL for what is left.
void stopAll(const std::function<QList<pid_t>()>& left, const std::function<void(int)>& signal)
{
    if (left().isEmpty())
        return;
    signal(SIGTERM);
    if (!waitUntil([&] { return left().isEmpty(); }, 5000))
        signal(SIGKILL);
    waitUntil([&] { return left().isEmpty(); }, 5000);
}

QString chromiumProgram()
{
    // The program itself: the launcher script around it adds extension and network switches of its own.
    const QString program = QStringLiteral("/usr/lib/chromium/chromium");
    return QFile::exists(program) ? program : QStringLiteral("chromium");
}

} // namespace

QString ChromiumPage::url() const
{
    const auto pair = [](const char* key, const QString& value) {
        return QByteArray(key) + '=' + QUrl::toPercentEncoding(value);
    };
    QByteArrayList query{pair("text", text), pair("focus", focus)};
    if (caret)
        query.append(pair("caret", QString::number(*caret)));
    if (slack)
        query.append("slack=1");
    if (!classes.isEmpty())
        query.append(pair("classes", classes.join(QLatin1Char(' '))));
    if (filler > 0)
        query.append(pair("filler", QString::number(filler)));
    if (busyCopyMs > 0)
        query.append(pair("busycopy", QString::number(busyCopyMs)));
    if (busyPasteMs > 0)
        query.append(pair("busypaste", QString::number(busyPasteMs)));
    if (refusesPaste)
        query.append("nopaste=1");
    return QUrl::fromLocalFile(fixture(QStringLiteral("chromium_page.html"))).toString(QUrl::FullyEncoded)
        + QLatin1Char('?') + QString::fromLatin1(query.join('&'));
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
    return launched(std::move(app), program, args);
}

QStringList App::chromiumSwitches(const QString& profile)
{
    return {
        QStringLiteral("--force-renderer-accessibility"), // the web page's tree on the bus from the start
        QStringLiteral("--no-sandbox"), // the sandbox needs user namespaces, which root in a container lacks
        QStringLiteral("--test-type"),  // no bar warning about the switch above
        QStringLiteral("--user-data-dir=") + profile,
        QStringLiteral("--no-first-run"),
        QStringLiteral("--no-default-browser-check"),
        QStringLiteral("--password-store=basic"), // no keyring and no prompt for one
        QStringLiteral("--disable-gpu"),
        QStringLiteral("--disable-background-networking"),
        QStringLiteral("--disable-component-update"),
        QStringLiteral("--disable-sync"),
        QStringLiteral("--lang=en-US"),
    };
}

std::unique_ptr<App> App::withHome(const QString& logName)
{
    std::unique_ptr<App> app(new App);
    app->home_ = std::make_unique<QTemporaryDir>();
    if (!app->home_->isValid())
        return nullptr;
    app->process_.setStandardOutputFile(QProcess::nullDevice());
    app->process_.setStandardErrorFile(app->home_->filePath(logName));
    return app;
}

std::unique_ptr<App> App::startBrowser(const QString& logName,
                                      const std::function<QStringList(const QString& home)>& arguments,
                                      const QString& program)
{
    // Its complaints about the missing system bus would drown the test's output.
    auto app = withHome(logName);
    if (!app)
        return nullptr;
    const QString home = app->home_->path();
    // A crash handler may leave the process group; it keeps its reports under the configuration folder, so a
    // folder of this app's own tells its handlers from any other's.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    app->process_.setProcessEnvironment(env);
    app->ownGroup_ = true;
    app->process_.setChildProcessModifier([] { ::setpgid(0, 0); });
    app = launched(std::move(app), program, arguments(home));
    // The page names itself once its box has the focus; the browser may add its own name after it.
    if (!app || !waitUntil([&] { return app->title().value_or(QString()).startsWith(QLatin1String("Chat ready")); },
                           startBound))
        return nullptr;
    return app;
}

std::unique_ptr<App> App::startChromium(const ChromiumPage& page)
{
    return startBrowser(
        QStringLiteral("chromium.log"),
        [&page](const QString& home) {
            return chromiumSwitches(home + QStringLiteral("/profile")) + QStringList{QStringLiteral("--app=") + page.url()};
        },
        chromiumProgram());
}

std::unique_ptr<App> App::startFirefox(const ChromiumPage& page)
{
    return startBrowser(
        QStringLiteral("firefox.log"),
        [&page](const QString& home) {
            const QString profile = home + QStringLiteral("/profile");
            QDir().mkpath(profile);
            QFile::copy(fixture(QStringLiteral("firefox_user.js")), profile + QStringLiteral("/user.js"));
            return QStringList{QStringLiteral("--no-remote"), QStringLiteral("--new-instance"),
                               QStringLiteral("--profile"), profile, page.url()};
        },
        QStringLiteral("firefox-esr"));
}

std::unique_ptr<App> App::startOnFile(const QString& program, const QStringList& args, const QString& fileName,
                                      const QByteArray& contents, const QStringList& environment,
                                      const std::function<void(const QString& config)>& prepare)
{
    auto app = withHome(QFileInfo(program).fileName() + QStringLiteral(".log"));
    if (!app)
        return nullptr;
    const QString home = app->home_->path();
    const QString file = writeFile(*app->home_, fileName, contents);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    for (const char* folder : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"})
        env.insert(QString::fromLatin1(folder), home + QLatin1Char('/') + QString::fromLatin1(folder).toLower());
    env.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    for (const QString& entry : environment)
        env.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
    if (prepare)
        prepare(env.value(QStringLiteral("XDG_CONFIG_HOME")));
    app->process_.setProcessEnvironment(env);
    // Some start helpers of their own (a desktop's services, an office suite's launcher): they end with it.
    app->ownGroup_ = true;
    app->process_.setChildProcessModifier([] { ::setpgid(0, 0); });
    return launched(std::move(app), program, args + QStringList{file});
}

std::unique_ptr<App> App::startTextEditor(const QString& text)
{
    return startOnFile(QStringLiteral("gnome-text-editor"), {QStringLiteral("--standalone")},
                       QStringLiteral("note.txt"), text.toUtf8());
}

std::unique_ptr<App> App::startFeatherPad(const QString& text)
{
    return startOnFile(QStringLiteral("featherpad"), {QStringLiteral("--standalone")}, QStringLiteral("note.txt"),
                       text.toUtf8());
}

std::unique_ptr<App> App::startKWrite(const QString& text)
{
    return startOnFile(QStringLiteral("kwrite"), {}, QStringLiteral("note.txt"), text.toUtf8());
}

namespace {

// An office suite's profile in `config` without what a first start asks or shows, nor the corrections it makes
// while one types.
void officeProfile(const QString& config)
{
    const QByteArray settings = R"(<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema"
 xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Common/Misc"><prop oor:name="ShowTipOfTheDay" oor:op="fuse"><value>false</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/Misc"><prop oor:name="FirstRun" oor:op="fuse"><value>false</value></prop></item>
<item oor:path="/org.openoffice.Setup/Office"><prop oor:name="ooSetupInstCompleted" oor:op="fuse"><value>true</value></prop></item>
<item oor:path="/org.openoffice.Setup/Product"><prop oor:name="ooSetupLastVersion" oor:op="fuse"><value>99.0</value></prop></item>
<item oor:path="/org.openoffice.Office.Writer/AutoFunction/Format/Option"><prop oor:name="CapitalStartSentence" oor:op="fuse"><value>false</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/AutoCorrect"><prop oor:name="ReplaceTable" oor:op="fuse"><value>false</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/AutoCorrect"><prop oor:name="CapitalAtStartSentence" oor:op="fuse"><value>false</value></prop></item>
<item oor:path="/org.openoffice.Office.Linguistic/SpellChecking"><prop oor:name="IsSpellAuto" oor:op="fuse"><value>false</value></prop></item>
</oor:items>
)";
    const QString user = config + QStringLiteral("/libreoffice/4/user");
    QDir().mkpath(user);
    QFile out(user + QStringLiteral("/registrymodifications.xcu"));
    EXPECT_TRUE(out.open(QIODevice::WriteOnly) && out.write(settings) == settings.size());
}

// The office suite's switches for one document, `face` its module ("--writer", "--calc").
QStringList officeSwitches(const QString& face)
{
    return {face, QStringLiteral("--norestore"), QStringLiteral("--nologo"), QStringLiteral("--nolockcheck")};
}

} // namespace

std::unique_ptr<App> App::startWriter(const QString& text)
{
    // A flat OpenDocument text of one paragraph: plain text would open through an import dialog.
    QByteArray document = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2"
 office:mimetype="application/vnd.oasis.opendocument.text">
<office:body><office:text><text:p>TEXT</text:p></office:text></office:body>
</office:document>
)";
    document.replace("TEXT", text.toHtmlEscaped().toUtf8());
    return startOnFile(QStringLiteral("/usr/lib/libreoffice/program/soffice"), officeSwitches(QStringLiteral("--writer")),
                       QStringLiteral("note.fodt"), document, {QStringLiteral("SAL_USE_VCLPLUGIN=gtk3")},
                       officeProfile);
}

std::unique_ptr<App> App::startCalc(const QString& text)
{
    // A flat OpenDocument spreadsheet of one sheet whose first cell holds the text; a sheet opens on that cell.
    QByteArray document = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" office:version="1.2"
 office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:body><office:spreadsheet><table:table table:name="Sheet1"><table:table-row>
<table:table-cell office:value-type="string"><text:p>TEXT</text:p></table:table-cell>
</table:table-row></table:table></office:spreadsheet></office:body>
</office:document>
)";
    document.replace("TEXT", text.toHtmlEscaped().toUtf8());
    return startOnFile(QStringLiteral("/usr/lib/libreoffice/program/soffice"), officeSwitches(QStringLiteral("--calc")),
                       QStringLiteral("sheet.fods"), document, {QStringLiteral("SAL_USE_VCLPLUGIN=gtk3")},
                       officeProfile);
}

std::unique_ptr<App> App::launched(std::unique_ptr<App> app, const QString& program, const QStringList& args)
{
    app->name_ = QFileInfo(program).fileName();
    app->process_.start(program, args);
    if (!app->process_.waitForStarted(10000))
        return nullptr;
    app->startedAs_ = app->process_.processId();
    app->group_ = app->ownGroup_ ? app->startedAs_ : 0;
    // A launcher may leave the window to a process it starts (an office suite's does): any of its group will do.
    const auto candidates = [&app] {
        return app->ownGroup_ ? livingInGroup(pid_t(app->group_)) : QList<pid_t>{pid_t(app->startedAs_)};
    };
    const auto show = [&app, &candidates] {
        for (const pid_t pid : candidates()) {
            const auto windows = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                          QStringLiteral("--pid"), QString::number(pid)});
            if (windows && !windows->isEmpty()) {
                app->window_ = windows->section(QLatin1Char('\n'), 0, 0);
                app->windowPid_ = pid;
                return true;
            }
        }
        return false;
    };
    // A program that ends before it shows a window ends the wait.
    const bool shown = waitUntil([&] { return show() || app->ended(); }, startBound) && !app->window_.isEmpty();
    if (shown)
        return app;
    if (const auto how = app->ended())
        ADD_FAILURE() << app->name_.toStdString() << " ended before it showed a window: " << how->toStdString();
    app->expectEnd();
    return nullptr;
}

std::optional<QString> App::ended()
{
    // The process is reaped here when the event loop has not run since it ended.
    if (process_.state() != QProcess::NotRunning && !process_.waitForFinished(0))
        return std::nullopt;
    if (process_.exitStatus() == QProcess::NormalExit)
        return QStringLiteral("exit code %1").arg(process_.exitCode());
    // For a process that a signal ended, Qt keeps the signal's number as its exit code.
    const int signal = process_.exitCode();
    return QStringLiteral("signal %1, %2").arg(signal).arg(QString::fromLocal8Bit(::strsignal(signal)));
}

App::~App()
{
    if (const auto how = ended(); how && !endExpected_)
        ADD_FAILURE() << name_.toStdString() << " (pid " << startedAs_ << ") ended during the test, "
                      << "unasked: " << how->toStdString();
    thaw();
    if (ownGroup_) {
        stopGroup();
        return;
    }
    process_.terminate();
    if (!process_.waitForFinished(3000)) {
        process_.kill();
        process_.waitForFinished(3000);
    }
}

void App::stopGroup()
{
    // Its leader may be gone while the rest of the group lives on.
    const pid_t group = pid_t(group_);
    if (group > 0) {
        stopAll([group] { return livingInGroup(group); }, [group](int signal) { ::kill(-group, signal); });
        process_.waitForFinished(3000);
    }
    if (home_) {
        const QString path = home_->path();
        stopAll([&path] { return mentioning(path); }, [&path](int signal) {
            for (const pid_t pid : mentioning(path))
                ::kill(pid, signal);
        });
    }
}

std::optional<QString> App::title()
{
    return xdotool({QStringLiteral("getwindowname"), window_});
}

bool App::activate()
{
    return xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window_}).has_value()
        && waitUntil([this] { return xdotool({QStringLiteral("getactivewindow")}) == window_; }, 20000);
}

std::optional<QRect> windowGeometry(const QString& window)
{
    // xwininfo, as xdotool's geometry adds the window manager's frame offset once more.
    QProcess process;
    process.start(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window});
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

std::optional<QRect> App::geometry()
{
    return windowGeometry(window_);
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
