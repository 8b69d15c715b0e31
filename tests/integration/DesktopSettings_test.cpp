/*
 * Writes small KDE settings files into a temporary directory, gives each path to a fresh
 * DesktopReduceMotionSetting and checks what it reads. Of these inputs only a duration factor of 0
 * asks for reduced motion; a factor of 0.5, an absent entry, text that is no number and a missing
 * file all read as false.
 */
#include "desktop/DesktopReduceMotionSetting.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QTemporaryDir>

using namespace mendra;

TEST(DesktopReduceMotionSetting, FollowsKdeAnimationSpeedWithoutAPortal)
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    // The connection is tested first because interface() is null on a bus that is not connected.
    if (bus.isConnected() && bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.portal.Desktop")))
        GTEST_SKIP() << "a settings portal answers here; it takes precedence";

    QTemporaryDir dir;
    struct Row {
        const char* name;
        QByteArray contents;
        bool reduce;
    };
    const Row rows[] = {
        {"animations off", "[KDE]\nAnimationDurationFactor=0\n", true},
        {"animations slowed", "[KDE]\nAnimationDurationFactor=0.5\n", false},
        {"not said", "[General]\nColorScheme=Breeze\n", false},
        {"not a number", "[KDE]\nAnimationDurationFactor=fast\n", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const QString path = dir.filePath(QString::fromLatin1(r.name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(r.contents);
        // Closing flushes the buffered bytes before the setting opens the same path.
        file.close();
        EXPECT_EQ(DesktopReduceMotionSetting(path).reduceMotion(), r.reduce);
    }
    EXPECT_FALSE(DesktopReduceMotionSetting(dir.filePath("missing")).reduceMotion());
}
