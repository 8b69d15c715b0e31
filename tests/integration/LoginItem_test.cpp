#include "install/XdgAutostartService.h"

#include "fakes/RecordingLogSink.h"
#include "install/DesktopEntry.h"
#include "install/LaunchAtLogin.h"
#include "install/LaunchAtLoginToggle.h"
#include "support/AppDirectoryFixture.h"
#include "support/MemoryPreferenceStore.h"
#include "support/RigApps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace mendra;
using testsupport::putFile;
using testsupport::readFile;

namespace {

struct ToolRun {
    int exitCode = -1;
    QString output;
};

ToolRun run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    ToolRun r;
    if (process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit)
        r.exitCode = process.exitCode();
    r.output = QString::fromLocal8Bit(process.readAll());
    return r;
}


} // namespace

// The switch on writes an entry the desktop accepts and whose Exec runs the installed program, whatever its path
// holds; off removes it.
TEST(LoginItem, SwitchWritesAnEntryThatStartsTheInstalledProgram)
{
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    ASSERT_FALSE(validator.isEmpty()) << "desktop-file-validate is missing (scripts/bootstrap installs it)";
    ASSERT_FALSE(gio.isEmpty()) << "gio is missing (scripts/bootstrap installs it)";

    const struct {
        const char* name;
        const char* folder;
        bool launch;
    } cases[] = {
        {"a plain path", "opt", true},
        {"a space and a dollar", "My $HOME Apps", true},
        {"quotes, backquotes and backslashes", "it's \"q\" `id` a\\b", true},
        // GLib looks for the program before it undoes the "%%" escape, so it runs no program whose path holds a
        // "%" however the entry is written; the entry is still the one the format asks for.
        {"percent", "100%u %%", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString root = QDir(dir.path()).canonicalPath();
        const QString marker = root + QStringLiteral("/started");
        const QString program = root + u'/' + QString::fromUtf8(c.folder) + QStringLiteral("/Corvane/bin/mendra");
        // Written aside and renamed, so the test never reads a marker the program is still writing.
        ASSERT_TRUE(putFile(program, "#!/bin/sh\nprintf '%s|%s' \"$0\" \"$#\" > '" + marker.toUtf8() + ".part' && mv '" +
                                         marker.toUtf8() + ".part' '" + marker.toUtf8() + "'\n"));
        ASSERT_TRUE(QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner));

        XdgAutostartService service(program, root + QStringLiteral("/config/autostart"));
        MemoryPreferenceStore defaults;
        defaults.setBool(LaunchAtLogin::wantedKey, false);
        fakes::RecordingLogSink sink;
        LaunchAtLoginToggle toggle(service, defaults, Logger(sink, LogCategory::install),
                                   LaunchAtLogin::toggleLabel());
        ASSERT_FALSE(toggle.on());

        toggle.setOn(true);
        EXPECT_TRUE(toggle.on());
        EXPECT_EQ(service.status(), LoginItemStatus::enabled);
        const QString entry = root + QStringLiteral("/config/autostart/mendra.desktop");
        const ToolRun validated = run(validator, {entry});
        EXPECT_EQ(validated.exitCode, 0) << validated.output.toStdString();
        EXPECT_EQ(validated.output.trimmed(), QString()) << readFile(entry).toStdString();

        // GLib's launcher reads the entry as the desktop does and runs its Exec.
        if (c.launch) {
            const ToolRun launched = run(gio, {QStringLiteral("launch"), entry});
            EXPECT_EQ(launched.exitCode, 0) << launched.output.toStdString();
            ASSERT_TRUE(rig::waitUntil([&] { return QFileInfo::exists(marker); }, 20000));
            EXPECT_EQ(QString::fromUtf8(readFile(marker)), program + QStringLiteral("|0"));
        }

        toggle.setOn(false);
        EXPECT_FALSE(toggle.on());
        EXPECT_FALSE(QFileInfo::exists(entry));
        EXPECT_EQ(service.status(), LoginItemStatus::notRegistered);
        EXPECT_TRUE(toggle.problem().isEmpty());
    }
}

TEST(LoginItem, AnAutostartFolderThatIsAFileSnapsTheSwitchBack)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/config/autostart");
    ASSERT_TRUE(putFile(folder, "not a folder"));
    XdgAutostartService service(QStringLiteral("/opt/Corvane/bin/mendra"), folder);
    MemoryPreferenceStore defaults;
    defaults.setBool(LaunchAtLogin::wantedKey, false);
    fakes::RecordingLogSink sink;
    LaunchAtLoginToggle toggle(service, defaults, Logger(sink, LogCategory::install), LaunchAtLogin::toggleLabel());

    toggle.setOn(true);
    EXPECT_FALSE(toggle.on());
    EXPECT_EQ(defaults.boolean(LaunchAtLogin::wantedKey), false);
    const QString expected = QStringLiteral("could not create %1: Not a directory").arg(folder);
    EXPECT_EQ(toggle.problem(), QStringLiteral("Autostart did not change: ") + expected);
    EXPECT_EQ(LaunchAtLogin::problem(service, defaults), QStringLiteral("Autostart did not change: ") + expected);
    EXPECT_TRUE(sink.contains(QStringLiteral("launch at login: ") + expected));
    EXPECT_EQ(readFile(folder), "not a folder");
}

TEST(LoginItem, OnlyAnEntryStartingThisCopyCountsAsRegistered)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/autostart");
    const QString program = QStringLiteral("/opt/Corvane/bin/mendra");
    XdgAutostartService service(program, folder);
    EXPECT_EQ(service.status(), LoginItemStatus::notRegistered);
    EXPECT_EQ(service.unregisterItem(), std::nullopt); // nothing to remove is no failure

    const struct {
        const char* name;
        QString text;
        LoginItemStatus expected;
    } cases[] = {
        {"this copy", DesktopEntry::autostartEntry(program), LoginItemStatus::enabled},
        {"another copy", DesktopEntry::autostartEntry(QStringLiteral("/home/USER/Downloads/Corvane/bin/mendra")),
         LoginItemStatus::notRegistered},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(putFile(service.entryPath(), c.text.toUtf8()));
        EXPECT_EQ(service.status(), c.expected);
    }

    // At launch an installed copy points an entry for another copy at itself.
    ASSERT_TRUE(putFile(service.entryPath(),
                        DesktopEntry::autostartEntry(QStringLiteral("/home/USER/Downloads/Corvane/bin/mendra")).toUtf8()));
    MemoryPreferenceStore defaults;
    EXPECT_TRUE(LaunchAtLogin::ensure(service, defaults, InstallLocation::applications));
    EXPECT_EQ(service.status(), LoginItemStatus::enabled);
    EXPECT_EQ(readFile(service.entryPath()), DesktopEntry::autostartEntry(program).toUtf8());
}

namespace {

// The units systemd's XDG autostart generator (the autostart of GNOME and KDE sessions run by systemd) makes of
// the autostart folder of `configHome`: its ExecStart lines, one per entry it would start at login.
QStringList unitsStartedAtLogin(const QString& configHome)
{
    const QString generator = QStringLiteral("/usr/lib/systemd/user-generators/systemd-xdg-autostart-generator");
    if (!QFileInfo(generator).isExecutable()) {
        ADD_FAILURE() << "systemd's autostart generator is missing (scripts/bootstrap installs systemd)";
        return {};
    }
    QTemporaryDir out;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    env.insert(QStringLiteral("XDG_CONFIG_DIRS"), configHome + QStringLiteral("/no-system-folders"));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(generator, {out.path(), out.path(), out.path()});
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        ADD_FAILURE() << "the generator failed: " << process.readAll().toStdString();
        return {};
    }
    QStringList starts;
    for (const QString& unit : QDir(out.path()).entryList({QStringLiteral("*.service")}, QDir::Files))
        for (const QByteArray& line : readFile(out.path() + u'/' + unit).split('\n'))
            if (line.startsWith("ExecStart="))
                starts << QString::fromUtf8(line);
    return starts;
}

} // namespace

// Xfce, GNOME's and MATE's startup settings switch an entry off in the entry itself. That is the user's choice:
// the program's starts leave it off and say so, and only the program's own switch, turned on, brings it back.
TEST(LoginItem, AnEntryTheDesktopSwitchedOffStaysOffUntilTheUserSwitchesItOn)
{
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    ASSERT_FALSE(validator.isEmpty()) << "desktop-file-validate is missing (scripts/bootstrap installs it)";

    const struct {
        const char* name;
        std::function<QByteArray(QByteArray)> switchOff;
        bool systemdReadsIt; // GNOME's and MATE's keys are read by their own session managers
    } desktops[] = {
        {"Xfce, LXQt: hidden", [](QByteArray entry) { return entry + "Hidden=true\n"; }, true},
        {"GNOME's startup applications",
         [](QByteArray entry) {
             return entry.replace("X-GNOME-Autostart-enabled=true", "X-GNOME-Autostart-enabled=false");
         },
         false},
        {"MATE's startup applications",
         [](QByteArray entry) { return entry + "X-MATE-Autostart-enabled=false\n"; }, false},
    };
    for (const auto& desktop : desktops) {
        SCOPED_TRACE(desktop.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString root = QDir(dir.path()).canonicalPath();
        const QString program = root + QStringLiteral("/opt/Corvane/bin/mendra");
        ASSERT_TRUE(putFile(program, "#!/bin/sh\nexit 0\n"));
        ASSERT_TRUE(QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner));
        const QString configHome = root + QStringLiteral("/config");
        const QString entry = configHome + QStringLiteral("/autostart/mendra.desktop");
        const QString startsProgram = QStringLiteral("ExecStart=:") + program;
        MemoryPreferenceStore defaults;
        fakes::RecordingLogSink sink;

        // The first start of the installed copy registers it.
        {
            XdgAutostartService service(program, configHome + QStringLiteral("/autostart"));
            EXPECT_TRUE(LaunchAtLogin::ensure(service, defaults, InstallLocation::applications));
        }
        EXPECT_EQ(unitsStartedAtLogin(configHome), QStringList{startsProgram});

        // The user switches it off in the desktop's startup settings.
        const QByteArray switchedOff = desktop.switchOff(readFile(entry));
        ASSERT_TRUE(putFile(entry, switchedOff));
        if (desktop.systemdReadsIt) {
            EXPECT_EQ(unitsStartedAtLogin(configHome), QStringList());
        }

        // Every later start leaves it as the user left it, and the switches say why it is off.
        for (int start = 0; start < 3; ++start) {
            XdgAutostartService service(program, configHome + QStringLiteral("/autostart"));
            EXPECT_FALSE(LaunchAtLogin::ensure(service, defaults, InstallLocation::applications));
            EXPECT_EQ(service.status(), LoginItemStatus::requiresApproval);
        }
        EXPECT_EQ(readFile(entry), switchedOff);
        if (desktop.systemdReadsIt) {
            EXPECT_EQ(unitsStartedAtLogin(configHome), QStringList());
        }

        XdgAutostartService service(program, configHome + QStringLiteral("/autostart"));
        LaunchAtLoginToggle toggle(service, defaults, Logger(sink, LogCategory::install),
                                   LaunchAtLogin::toggleLabel());
        EXPECT_FALSE(toggle.on());
        EXPECT_EQ(toggle.problem(), QStringLiteral("Switched off in your desktop's startup settings"));

        // Our switch turned on: the entry starts the program at login again.
        toggle.setOn(true);
        EXPECT_TRUE(toggle.on());
        EXPECT_TRUE(toggle.problem().isEmpty());
        EXPECT_EQ(service.status(), LoginItemStatus::enabled);
        EXPECT_EQ(readFile(entry), DesktopEntry::autostartEntry(program).toUtf8());
        EXPECT_EQ(unitsStartedAtLogin(configHome), QStringList{startsProgram});
        const ToolRun validated = run(validator, {entry});
        EXPECT_EQ(validated.exitCode, 0) << validated.output.toStdString();
    }
}
