/*
 * Builds PendingWindows on fakes and checks what it measures, registers and stores. The install
 * path, the trust flag and the tap callback decide the setup facts; the path alone decides the
 * launch site and whether a login item is registered. Effects are read back from the fakes in Rig,
 * which the objects under test share, so counts and stored values carry over between calls within
 * one test.
 */
#include "PendingWindows.h"

#include "fakes/FakeAccessibilityTrust.h"
#include "fakes/FakeLoginItemService.h"
#include "fakes/RecordingLogSink.h"
#include "install/LaunchAtLogin.h"
#include "fix/Settings.h"
#include "support/AppDirectoryFixture.h"
#include "support/MemoryPreferenceStore.h"

#include <QCryptographicHash>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mendra;

namespace {

struct Rig {
    fakes::FakeAccessibilityTrust trust;
    fakes::FakeLoginItemService loginItem;
    MemoryPreferenceStore defaults;
    fakes::RecordingLogSink sink;
    int tapChecks = 0;

    // The tap callback captures this, so the Rig must outlive the returned object.
    PendingWindows windows(const QString& path, bool noMoveCheck)
    {
        return PendingWindows(path, InstallPlaces::standard("/home/ann", "/home/ann/Downloads", {"/tmp"}), noMoveCheck,
                              trust, [this] { ++tapChecks; return true; }, loginItem, defaults,
                              Logger(sink, LogCategory::app));
    }
};

} // namespace

TEST(PendingWindows, FactsAreMeasuredAndNoWindowOpens)
{
    Rig rig;
    EXPECT_EQ(rig.windows("/home/ann/src/Corvane", false).setupFacts(), (SetupFacts{false, false, false}));
    EXPECT_EQ(rig.tapChecks, 0); // the tap is never tried while not trusted
    rig.trust.trusted = true;
    // The true flag makes up for a path outside the install places; /opt and ~/Applications below
    // need no flag.
    EXPECT_EQ(rig.windows("/home/ann/src/Corvane", true).setupFacts(), (SetupFacts{true, true, true}));
    EXPECT_EQ(rig.windows("/opt/Corvane", false).setupFacts(), (SetupFacts{true, true, true}));
    EXPECT_EQ(rig.windows("/home/ann/Applications/Corvane", false).setupFacts(), (SetupFacts{true, true, true}));
    auto shown = rig.windows("/opt/Corvane", false);
    shown.showSettings();
    EXPECT_FALSE(shown.frontFirstVisible());
    EXPECT_TRUE(rig.sink.contains("window: settings asked for"));
}

TEST(PendingWindows, LaunchSiteAndLoginItem)
{
    Rig rig;
    EXPECT_EQ(rig.windows("/home/ann/src/build/Corvane", false).launchSite(),
              (ShellWindows::LaunchSite{"other", "~/src/build/Corvane"}));
    // The mount folder is dropped: only the last path part follows the placeholder.
    EXPECT_EQ(rig.windows("/tmp/.mount_Corvane/Corvane", false).launchSite(),
              (ShellWindows::LaunchSite{"translocated", "<temporary>/Corvane"}));

    // Only an installed copy registers its login item.
    rig.windows("/home/ann/Downloads/Corvane", false).ensureLoginItem();
    // Zero status reads shows the place is judged before the service is asked anything.
    EXPECT_EQ(rig.loginItem.statusReads, 0);
    rig.windows("/opt/Corvane", false).ensureLoginItem();
    EXPECT_EQ(rig.loginItem.registers, 1);
    EXPECT_EQ(rig.defaults.boolean(LaunchAtLogin::wantedKey), true);
}

TEST(PendingWindows, AnInstalledTrustedBuildIsRecorded)
{
    QTemporaryDir dir;
    const QString app = QDir(dir.path()).canonicalPath() + QStringLiteral("/opt/Corvane");
    ASSERT_TRUE(testsupport::makeAppDirectory(app, QStringLiteral("1.2"), "#!/bin/sh\n"));
    Rig rig;
    // The list of temporary places is empty because the app itself lies in a temporary folder.
    PendingWindows windows(app, InstallPlaces::standard("/home/ann", "/home/ann/Downloads", {}), false, rig.trust,
                           [] { return true; }, rig.loginItem, rig.defaults, Logger(rig.sink, LogCategory::app));
    // The first two facts must both hold: neither call here stores a key, while {true, true,
    // false} below does, so the third is not needed.
    windows.recordTrustedBuild({true, false, false});
    windows.recordTrustedBuild({false, true, true});
    EXPECT_FALSE(rig.defaults.contains(MendraSettings::trustedBuildKey));
    windows.recordTrustedBuild({true, true, false});
    // The stored value is the hex SHA-256 of the program's bytes, not its version "1.2".
    EXPECT_EQ(rig.defaults.string(MendraSettings::trustedBuildKey),
              QString(QCryptographicHash::hash("#!/bin/sh\n", QCryptographicHash::Sha256).toHex()));
}
