/*
 * Runs the D-Bus milestone notifier against a real dunst, against a bus with no notification
 * service, and with no bus connection at all. The first two scenarios are DISABLED_ tests that an
 * ordinary run skips; runOnPrivateBus launches them by name under dbus-run-session, so they get a
 * bus of their own. Each scenario asks for permission, posts a notice, spins until the notifier's
 * signals have answered, then compares the signal arguments and the recorded log lines. With dunst
 * present, its printed output is parsed too, as evidence of what arrived.
 */
#include "desktop/DBusMilestoneNotifier.h"
#include "fakes/RecordingLogSink.h"
#include "fakes/TestSleepers.h"
#include "support/QtPrinters.h"
#include "support/SelfLaunch.h"

#include <gtest/gtest.h>

#include <QDBusConnectionInterface>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>

using namespace mendra;

namespace {

// The parentheses matter: u("x") calls this function and gives a QString, while u'x' is a char16_t
// literal.
QString u(const char* s) { return QString::fromUtf8(s); }

const QString notice = u("3 days in a row with Corvane.");
const QString permissionGranted = u("milestone notifications permission granted=true error=none");

// Xvfb on a display it picks, and dunst printing every notification it receives, on this process's session bus.
class NotificationDaemon {
public:
    // Stops dunst before the X server it is a client of. Each process gets three seconds to end
    // after terminate() and is killed if it has not; the last wait lets a killed process be reaped
    // before its QProcess is destroyed.
    ~NotificationDaemon()
    {
        for (QProcess* p : {&dunst_, &xvfb_}) {
            if (p->state() != QProcess::NotRunning) {
                p->terminate();
                if (!p->waitForFinished(3000))
                    p->kill();
                p->waitForFinished(3000);
            }
        }
    }

    // Empty on success, else why it failed.
    QString start()
    {
        // "-displayfd 1" makes Xvfb choose a free display and write its number to stdout, so
        // parallel runs need not agree on one.
        xvfb_.start(u("Xvfb"), {u("-displayfd"), u("1"), u("-nolisten"), u("tcp"), u("-screen"), u("0"), u("640x480x24")});
        if (!xvfb_.waitForStarted(5000))
            return u("Xvfb did not start");
        // Also ends when Xvfb exits early; the line read below is then empty and reported as a
        // failure.
        if (!fakes::spinUntil([&] { return xvfb_.canReadLine() || xvfb_.state() == QProcess::NotRunning; }, 10000))
            return u("Xvfb named no display");
        const QString display = QString::fromLatin1(xvfb_.readLine()).trimmed();
        if (display.isEmpty())
            return u("Xvfb named no display");

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Xvfb writes the bare number: "99" becomes DISPLAY ":99".
        env.insert(u("DISPLAY"), u(":") + display);
        dunst_.setProcessEnvironment(env);
        // The empty configuration keeps a developer's own dunst rules out of the result, and
        // "-print" supplies the text that printed() collects.
        dunst_.start(u("dunst"), {u("-conf"), u("/dev/null"), u("-print")});
        if (!dunst_.waitForStarted(5000))
            return u("dunst did not start");
        auto* bus = QDBusConnection::sessionBus().interface();
        if (!bus)
            return u("no session bus");
        // A started process may not own its bus name yet, and a notice sent before it does could
        // find no service.
        if (!fakes::spinUntil([&] { return bus->isServiceRegistered(DBusMilestoneNotifier::service).value(); }, 10000))
            return u("dunst did not take the notification service: ") + QString::fromLocal8Bit(dunst_.readAllStandardError());
        return {};
    }

    // Everything dunst printed so far.
    QString printed()
    {
        // Reading drains the pipe, so the text is accumulated; a block cut off in one read is
        // completed by a later call.
        output_ += QString::fromUtf8(dunst_.readAllStandardOutput());
        return output_;
    }

private:
    QProcess xvfb_;
    QProcess dunst_;
    QString output_;
};

// The blocks dunst prints, one per notification received: field name -> value.
QList<QMap<QString, QString>> received(const QString& printed)
{
    QList<QMap<QString, QString>> out;
    // Quotes around a value are optional and dropped: "summary: 'Corvane'" gives summary ->
    // Corvane, and "id: 1" gives id -> 1.
    static const QRegularExpression field(u("^\\s*(\\w+): '?(.*?)'?$"));
    QMap<QString, QString> current;
    for (const QString& line : printed.split(u'\n')) {
        if (line.trimmed() == u("{")) {
            current.clear();
        } else if (line.trimmed() == u("}")) {
            // A block counts once its closing brace has arrived, so waiting on the list's size
            // never yields a half-printed notification.
            out.append(current);
        } else if (const auto m = field.match(line); m.hasMatch() && !current.contains(m.captured(1))) {
            // The first line with a given name wins; a repeat within the same block is ignored.
            current.insert(m.captured(1), m.captured(2));
        }
    }
    return out;
}

bool has(const char* program)
{
    return !QStandardPaths::findExecutable(u(program)).isEmpty();
}

} // namespace

// Run inside dbus-run-session by the test below: a real notification daemon on a private session bus.
TEST(MilestoneNotifierSession, DISABLED_PostsToTheNotificationDaemon)
{
    // Declared first so that it is destroyed last, after the notifier that talks to it.
    NotificationDaemon daemon;
    const QString problem = daemon.start();
    ASSERT_TRUE(problem.isEmpty()) << qPrintable(problem);

    fakes::RecordingLogSink sink;
    DBusMilestoneNotifier notifier(Logger(sink, LogCategory::install));
    QSignalSpy permission(&notifier, &DBusMilestoneNotifier::permissionAnswered);
    QSignalSpy posted(&notifier, &DBusMilestoneNotifier::postAnswered);

    notifier.requestPermission();
    ASSERT_TRUE(fakes::spinUntil([&] { return permission.count() == 1; }, 10000));
    EXPECT_TRUE(permission.at(0).at(0).toBool());
    ASSERT_EQ(sink.lines.size(), 1u);
    EXPECT_EQ(sink.lines[0].message, permissionGranted);
    EXPECT_EQ(sink.lines[0].category, LogCategory::install);
    EXPECT_EQ(sink.lines[0].level, LogLevel::notice);

    notifier.post(notice);
    ASSERT_TRUE(fakes::spinUntil([&] { return posted.count() == 1; }, 10000));
    EXPECT_EQ(posted.at(0).at(0).toString(), MilestoneNotifier::identifier(notice));
    EXPECT_TRUE(posted.at(0).at(1).toBool());
    // The answer comes over the bus and the printout through a pipe, so the block may arrive after
    // postAnswered.
    ASSERT_TRUE(fakes::spinUntil([&] { return received(daemon.printed()).size() == 1; }, 10000)) << qPrintable(daemon.printed());
    const auto first = received(daemon.printed()).at(0);
    EXPECT_EQ(first.value(u("summary")), u("Corvane"));
    EXPECT_EQ(first.value(u("body")), notice);
    EXPECT_EQ(first.value(u("appname")), u("Corvane"));

    // The same notice again replaces the one shown rather than adding a second.
    notifier.post(notice);
    // dunst prints a replacement as a further block, so two blocks are expected; the equal ids
    // show that it replaced the first.
    ASSERT_TRUE(fakes::spinUntil([&] { return received(daemon.printed()).size() == 2; }, 10000)) << qPrintable(daemon.printed());
    EXPECT_EQ(received(daemon.printed()).at(1).value(u("id")), first.value(u("id")));
    EXPECT_EQ(sink.lines.size(), 1u) << "a delivered notice logs nothing";
}

// Run inside dbus-run-session by the test below: a session bus with no notification service.
TEST(MilestoneNotifierSession, DISABLED_NoDaemonOnTheBus)
{
    fakes::RecordingLogSink sink;
    DBusMilestoneNotifier notifier(Logger(sink, LogCategory::install));
    QSignalSpy permission(&notifier, &DBusMilestoneNotifier::permissionAnswered);
    QSignalSpy posted(&notifier, &DBusMilestoneNotifier::postAnswered);
    notifier.requestPermission();
    notifier.post(notice);
    // Both calls are made without waiting in between, and the checks below expect the permission
    // line to be logged before the notice's.
    ASSERT_TRUE(fakes::spinUntil([&] { return permission.count() == 1 && posted.count() == 1; }, 30000));
    EXPECT_FALSE(permission.at(0).at(0).toBool());
    EXPECT_FALSE(posted.at(0).at(1).toBool());
    ASSERT_EQ(sink.lines.size(), 2u);
    EXPECT_TRUE(sink.lines[0].message.startsWith(u("milestone notifications permission granted=false error=org.freedesktop.")))
        << qPrintable(sink.lines[0].message);
    EXPECT_TRUE(sink.lines[1].message.startsWith(u("milestone notification not shown: org.freedesktop.")))
        << qPrintable(sink.lines[1].message);
    EXPECT_EQ(sink.lines[1].level, LogLevel::error);
}

namespace {

void runOnPrivateBus(const char* test, const QMap<QString, QString>& env = {})
{
    // Checked up front so that a missing tool is named instead of surfacing as an obscure failure
    // in the child run.
    for (const char* tool : {"dbus-run-session", "Xvfb", "dunst"})
        ASSERT_TRUE(has(tool)) << tool << " is missing: scripts/bootstrap installs it";
    const testsupport::SelfRun run = testsupport::runSelf(u(test), env, {u("dbus-run-session"), u("--")});
    ASSERT_TRUE(run.finished) << qPrintable(run.output);
    EXPECT_EQ(run.exitCode, 0) << qPrintable(run.output);
    // Exit code 0 is not enough: googletest also succeeds when its filter matches nothing,
    // printing "0 tests", so a renamed session test would otherwise pass unnoticed.
    EXPECT_TRUE(run.output.contains(u("[  PASSED  ] 1 test"))) << qPrintable(run.output);
}

} // namespace

TEST(MilestoneNotifier, ARealDaemonReceivesTheNoticeWithTitleAndBody)
{
    runOnPrivateBus("MilestoneNotifierSession.DISABLED_PostsToTheNotificationDaemon");
}

TEST(MilestoneNotifier, WithoutANotificationServiceNothingBreaksAndTheLogSaysWhy)
{
    // No display: a notification service the bus might start on demand cannot come up either.
    runOnPrivateBus("MilestoneNotifierSession.DISABLED_NoDaemonOnTheBus", {{u("DISPLAY"), u("")}, {u("WAYLAND_DISPLAY"), u("")}});
}

TEST(MilestoneNotifier, WithoutASessionBusNothingBreaksAndTheLogSaysWhy)
{
    fakes::RecordingLogSink sink;
    // A connection under its own name, to a socket path that does not exist, leaves the process's
    // shared session bus connection alone.
    const QDBusConnection nowhere = QDBusConnection::connectToBus(u("unix:path=/nonexistent/mendra-bus"), u("nowhere"));
    ASSERT_FALSE(nowhere.isConnected());
    {
        // The inner block destroys the notifier and its spies before the connection's name is
        // removed below.
        DBusMilestoneNotifier notifier(Logger(sink, LogCategory::install), nowhere);
        QSignalSpy permission(&notifier, &DBusMilestoneNotifier::permissionAnswered);
        QSignalSpy posted(&notifier, &DBusMilestoneNotifier::postAnswered);
        notifier.requestPermission();
        notifier.post(notice);
        ASSERT_TRUE(fakes::spinUntil([&] { return permission.count() == 1 && posted.count() == 1; }));
    }
    QDBusConnection::disconnectFromBus(u("nowhere"));
    ASSERT_EQ(sink.lines.size(), 2u);
    EXPECT_TRUE(sink.lines[0].message.startsWith(u("milestone notifications permission granted=false error=")));
    // The prefix above would also match "error=none", so this makes sure a refusal carries a
    // reason.
    EXPECT_NE(sink.lines[0].message, u("milestone notifications permission granted=false error=none"));
    EXPECT_TRUE(sink.lines[1].message.startsWith(u("milestone notification not shown: ")));
}
