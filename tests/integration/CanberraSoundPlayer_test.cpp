// The sound player against a real sound device: libcanberra's ALSA output into ALSA's file device, which
// keeps what it is asked to play. A configuration of this test's own replaces the machine's, so each sound goes
// to a file named for it.
#include "desktop/CanberraSoundPlayer.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>

using namespace mendra;

namespace {

class CanberraOutput {
public:
    CanberraOutput()
    {
        // Read when the first sound plays, and again whenever the file is another.
        qputenv("CANBERRA_DRIVER", "alsa");
        qputenv("ALSA_CONFIG_PATH", QFile::encodeName(dir_.filePath(QStringLiteral("asound.conf"))));
    }

    // The sounds played from now on go to the file `name`.
    QString route(const QString& name)
    {
        const QString output = dir_.filePath(name);
        QSaveFile config(dir_.filePath(QStringLiteral("asound.conf")));
        if (!config.open(QIODevice::WriteOnly))
            return {};
        config.write("pcm.!default {\n  type file\n  slave.pcm \"null\"\n  file \"" + QFile::encodeName(output)
                     + "\"\n  format \"raw\"\n}\npcm.null {\n  type null\n}\n");
        if (!config.commit())
            return {};
        // ALSA reloads its configuration when the file's inode or time changes. A replaced file can get the
        // inode the last one had back within the same second, so each configuration gets a time of its own.
        QFile written(dir_.filePath(QStringLiteral("asound.conf")));
        if (!written.open(QIODevice::ReadWrite)
            || !written.setFileTime(QDateTime::fromSecsSinceEpoch(1'000'000'000 + ++generation_),
                                    QFileDevice::FileModificationTime))
            return {};
        return output;
    }

    // Whether a sound was written whole into `output`: the file is there and no longer open.
    static bool played(const QString& output)
    {
        if (!QFileInfo::exists(output))
            return false;
        const QString target = QFileInfo(output).canonicalFilePath();
        const QDir fds(QStringLiteral("/proc/self/fd"));
        for (const QString& fd : fds.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot))
            if (QFileInfo(fds.filePath(fd)).symLinkTarget() == target)
                return false;
        return true;
    }

private:
    QTemporaryDir dir_;
    int generation_ = 0;
};

} // namespace

TEST(CanberraSoundPlayer, PlaysTheThemesSoundOfTheNameAndNothingForAnUnknownName)
{
    CanberraOutput output;
    CanberraSoundPlayer player;

    const QString complete = output.route(QStringLiteral("complete.raw"));
    player.play(QStringLiteral("complete"), 0.25);
    ASSERT_TRUE(QTest::qWaitFor([&] { return CanberraOutput::played(complete); }, 10000));
    EXPECT_GT(QFileInfo(complete).size(), 0);

    const QString unknown = output.route(QStringLiteral("unknown.raw"));
    player.play(QStringLiteral("no-such-sound-in-any-theme"), 0.25);
    // Then another sound, through the same player: it still plays, and the unknown one asked for nothing.
    const QString bell = output.route(QStringLiteral("bell.raw"));
    player.play(QStringLiteral("bell"), 1.0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return CanberraOutput::played(bell); }, 10000));
    EXPECT_GT(QFileInfo(bell).size(), 0);
    EXPECT_NE(QFileInfo(bell).size(), QFileInfo(complete).size()) << "another sound of the theme";
    EXPECT_FALSE(QFileInfo::exists(unknown));
}
