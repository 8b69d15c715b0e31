// What setup learns of the desktop, on a private X session: which open programs cannot be read until they are
// restarted (those started without the accessibility bridge), and whether there is a system tray for the status
// icon (an XEmbed tray or a StatusNotifierItem watcher, each coming and going).
#include "LinuxDesktop.h"
#include "accessibility/LinuxUnreadablePrograms.h"
#include "desktop/SystemTrayPresence.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>

#include <gtest/gtest.h>

// Last: Xlib's macros would spoil the headers above.
#include "X11TestRig.h"

using namespace mendra;

namespace {

TEST(SetupDesktopFacts, ProgramsStartedWithoutTheAccessibilityBridgeAreNamed)
{
    if (!rig::accessibilityUp())
        GTEST_FAIL() << "run through scripts/xsession-rig (ctest does)";
    e2e::LinuxDesktop desktop;
    LinuxUnreadablePrograms programs(desktop.display.get(), desktop.focus, QCoreApplication::applicationPid());
    EXPECT_EQ(programs.names(), QStringList());

    auto readable = rig::App::start(QStringLiteral(MENDRA_BINARY_DIR "/tests/mendra_qt_text_fixture"),
                                    {QStringLiteral("--text"), QStringLiteral("readable")});
    ASSERT_TRUE(readable);
    // GTK leaves the bus alone under NO_AT_BRIDGE, as a program started while accessibility was off does.
    auto unreadable = rig::App::start(QStringLiteral("mousepad"), {QStringLiteral("--disable-server")},
                                      {QStringLiteral("NO_AT_BRIDGE=1")});
    ASSERT_TRUE(unreadable);
    ASSERT_TRUE(rig::waitUntil([&] { return desktop.focus.applicationPids().value_or(QSet<qint32>())
                                                .contains(qint32(readable->pid())); }));
    EXPECT_TRUE(e2e::waitUntil([&] { return programs.names() == QStringList{QStringLiteral("Mousepad")}; }, 10000))
        << qPrintable(programs.names().join(u','));

    unreadable.reset();
    EXPECT_TRUE(e2e::waitUntil([&] { return programs.names().isEmpty(); }, 10000))
        << qPrintable(programs.names().join(u','));
}

TEST(SetupDesktopFacts, ATrayIsSeenAsItComesAndGoes)
{
    const std::unique_ptr<X11Display> display = X11Display::open();
    ASSERT_TRUE(display);
    SystemTrayPresence tray(display.get());
    EXPECT_FALSE(tray.available()) << "the rig runs no tray";

    // An XEmbed tray: another client owns the screen's tray selection.
    Display* other = XOpenDisplay(nullptr);
    ASSERT_TRUE(other);
    const Window owner = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 1, 1, 0, 0, 0);
    const Atom selection = XInternAtom(other, "_NET_SYSTEM_TRAY_S0", False);
    XSetSelectionOwner(other, selection, owner, CurrentTime);
    XSync(other, False);
    EXPECT_TRUE(tray.available());
    XCloseDisplay(other);
    EXPECT_TRUE(e2e::waitUntil([&] { return !tray.available(); }, 5000));

    // A StatusNotifierItem watcher on the session bus, followed without asking again.
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("tray-host"));
    ASSERT_TRUE(bus.isConnected());
    ASSERT_TRUE(bus.registerService(QStringLiteral("org.kde.StatusNotifierWatcher")));
    EXPECT_TRUE(e2e::waitUntil([&] { return tray.available(); }, 5000));
    bus.unregisterService(QStringLiteral("org.kde.StatusNotifierWatcher"));
    EXPECT_TRUE(e2e::waitUntil([&] { return !tray.available(); }, 5000));
    QDBusConnection::disconnectFromBus(QStringLiteral("tray-host"));
}

} // namespace
