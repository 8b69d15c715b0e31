#include "shell/RunningCopy.h"

#include "fakes/FakeAccessibilityTrust.h"
#include "fakes/FakeLoginItemService.h"
#include "fakes/RecordingLogSink.h"
#include "fix/Settings.h"
#include "install/LaunchAtLogin.h"
#include "support/MemoryPreferenceStore.h"
#include "support/QtPrinters.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSemaphore>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

using namespace mendra;

namespace {

struct Rig {
    fakes::FakeAccessibilityTrust trust;
    fakes::FakeLoginItemService loginItem;
    MemoryPreferenceStore defaults;
    fakes::RecordingLogSink sink;
    int tapChecks = 0;
    int identityReads = 0;
    std::optional<QString> identity = QStringLiteral("abc123");
    QStringList mediaMounts; // mounted when the copy starts

    RunningCopy copy(const QString& path, bool noMoveCheck = false)
    {
        InstallPlaces places = InstallPlaces::standard("/home/USER", "/home/USER/Downloads", {"/tmp"});
        places.mediaMounts = mediaMounts;
        return RunningCopy(
            path, places, noMoveCheck, trust,
            [this] {
                ++tapChecks;
                return true;
            },
            [this] {
                ++identityReads;
                return identity;
            },
            loginItem, defaults, Logger(sink, LogCategory::app));
    }
};

// Lets the event loop run until the identity is stored, for up to `ms`.
bool storedWithin(Rig& rig, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!rig.defaults.contains(MendraSettings::trustedBuildKey) && !clock.hasExpired(ms))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return rig.defaults.contains(MendraSettings::trustedBuildKey);
}

} // namespace

TEST(RunningCopy, FactsAreMeasuredAndTheTapIsNeverTriedWhileUntrusted)
{
    Rig rig;
    EXPECT_EQ(rig.copy("/home/USER/Downloads/Corvane").setupFacts(), (SetupFacts{false, false, false}));
    EXPECT_EQ(rig.tapChecks, 0);
    // "--no-move-check" counts a copy anywhere as installed.
    EXPECT_EQ(rig.copy("/home/USER/Downloads/Corvane", true).setupFacts(), (SetupFacts{true, false, false}));
    rig.trust.trusted = true;
    EXPECT_EQ(rig.copy("/opt/Corvane").setupFacts(), (SetupFacts{true, true, true}));
    EXPECT_EQ(rig.copy("/home/USER/Applications/Corvane").setupFacts(), (SetupFacts{true, true, true}));
    EXPECT_EQ(rig.tapChecks, 2);
}

TEST(RunningCopy, SiteAndLoginItem)
{
    Rig rig;
    EXPECT_EQ(rig.copy("/home/USER/src/build/Corvane").site(), (RunningCopy::Site{"other", "~/src/build/Corvane"}));
    EXPECT_EQ(rig.copy("/tmp/.mount_Corvane/Corvane").site(), (RunningCopy::Site{"translocated", "<temporary>/Corvane"}));

    // Only an installed copy registers its login item; where it stands is logged either way.
    rig.copy("/home/USER/Downloads/Corvane").ensureLoginItem();
    EXPECT_EQ(rig.loginItem.registers, 0);
    EXPECT_TRUE(rig.sink.contains("launch at login: wanted=true status=notRegistered"));
    rig.copy("/opt/Corvane").ensureLoginItem();
    EXPECT_EQ(rig.loginItem.registers, 1);
    EXPECT_TRUE(rig.sink.contains("launch at login: registered (switch on, item was missing)"));
    EXPECT_TRUE(rig.sink.contains("launch at login: wanted=true status=enabled"));
    EXPECT_EQ(rig.defaults.boolean(LaunchAtLogin::wantedKey), true);
}

TEST(RunningCopy, OnlyAnInstalledTrustedBuildIsRecordedAndItsIdentityIsReadOnce)
{
    Rig rig;
    RunningCopy copy = rig.copy("/opt/Corvane");
    copy.recordTrustedBuild({true, false, false});
    copy.recordTrustedBuild({false, true, true});
    EXPECT_FALSE(rig.defaults.contains(MendraSettings::trustedBuildKey));
    EXPECT_EQ(rig.identityReads, 0);
    copy.recordTrustedBuild({true, true, false});
    ASSERT_TRUE(storedWithin(rig, 10000));
    copy.recordTrustedBuild({true, true, true});
    EXPECT_EQ(rig.defaults.string(MendraSettings::trustedBuildKey), QStringLiteral("abc123"));
    EXPECT_EQ(copy.buildIdentity(), QStringLiteral("abc123"));
    EXPECT_EQ(rig.identityReads, 1);

    // A build whose identity cannot be read records nothing.
    Rig unknown;
    unknown.identity.reset();
    RunningCopy unread = unknown.copy("/opt/Corvane");
    unread.recordTrustedBuild({true, true, true});
    EXPECT_EQ(unread.buildIdentity(), std::nullopt);
    QCoreApplication::processEvents();
    EXPECT_FALSE(unknown.defaults.contains(MendraSettings::trustedBuildKey));
    EXPECT_EQ(unknown.identityReads, 1);
}

TEST(RunningCopy, TheIdentityIsReadOffTheCallingThreadWhichGoesOnMeanwhile)
{
    Rig rig;
    QSemaphore release;
    std::atomic<bool> onCaller = false;
    const QThread* caller = QThread::currentThread();
    RunningCopy copy(
        "/opt/Corvane", InstallPlaces::standard("/home/USER", "/home/USER/Downloads", {"/tmp"}), false, rig.trust,
        [] { return true; },
        [&] {
            onCaller = QThread::currentThread() == caller;
            release.acquire(); // a long hash
            return std::optional<QString>(QStringLiteral("slow"));
        },
        rig.loginItem, rig.defaults, Logger(rig.sink, LogCategory::app));
    // Start-up goes on while the program is read; the identity is stored once the read ends.
    copy.recordTrustedBuild({true, true, true});
    QCoreApplication::processEvents();
    EXPECT_FALSE(rig.defaults.contains(MendraSettings::trustedBuildKey));
    release.release();
    ASSERT_TRUE(storedWithin(rig, 10000));
    EXPECT_EQ(rig.defaults.string(MendraSettings::trustedBuildKey), QStringLiteral("slow"));
    EXPECT_FALSE(onCaller);

    // A copy that goes while its read is under way waits for the read and stores nothing.
    Rig gone;
    {
        RunningCopy leaving(
            "/opt/Corvane", InstallPlaces::standard("/home/USER", "/home/USER/Downloads", {"/tmp"}), false,
            gone.trust, [] { return true; },
            [&] {
                release.acquire();
                return std::optional<QString>(QStringLiteral("late"));
            },
            gone.loginItem, gone.defaults, Logger(gone.sink, LogCategory::app));
        leaving.recordTrustedBuild({true, true, true});
        release.release();
    }
    QCoreApplication::processEvents();
    EXPECT_FALSE(gone.defaults.contains(MendraSettings::trustedBuildKey));
}

// The installer's helper ejects the medium before the moved copy opens; when it could not (no gio, a busy
// medium), the medium is still mounted as the copy starts, and the user is told as when nothing was to eject it.
TEST(RunningCopy, TheEjectHintIsDueWhenTheInstallerSaidSoOrThePlannedEjectDidNotHappen)
{
    const struct {
        const char* name;
        std::optional<bool> hint;        // what the installer wrote
        std::optional<QString> volume;   // the medium it planned to eject
        QStringList mounted;             // media mounted as the moved copy starts
        bool due;
    } cases[] = {
        {"nothing stored", std::nullopt, std::nullopt, {}, false},
        {"the installer said so", true, std::nullopt, {}, true},
        {"ejected as planned", false, QStringLiteral("/media/USER/STICK"), {"/media/USER/OTHER"}, false},
        {"the planned eject did not happen", false, QStringLiteral("/media/USER/STICK"), {"/media/USER/STICK/"},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.mediaMounts = c.mounted;
        if (c.hint)
            rig.defaults.setBool(MendraSettings::ejectHintKey, *c.hint);
        if (c.volume)
            rig.defaults.setString(MendraSettings::ejectVolumeKey, *c.volume);
        RunningCopy copy = rig.copy("/opt/Corvane");
        EXPECT_EQ(copy.ejectHintDue(), c.due);
        // Read once: the preferences are gone, the answer stays until setup takes it.
        EXPECT_TRUE(rig.defaults.keys().isEmpty());
        EXPECT_EQ(copy.ejectHintDue(), c.due);
        EXPECT_EQ(rig.sink.contains("move: /media/USER/STICK was to be ejected but is still there; the user is told"),
                  c.due && c.volume.has_value());
        EXPECT_EQ(copy.takeEjectHint(), c.due);
        EXPECT_FALSE(copy.takeEjectHint());
        EXPECT_FALSE(copy.ejectHintDue());
    }
}
