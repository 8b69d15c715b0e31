/*
 * Tests the decisions around moving the program into an applications folder: where it goes, what
 * happens to a copy already there, when to offer the move, which medium to eject and how the moved
 * copy is started. The tests pass paths, versions and mount tables as plain values and compare the
 * answers, without moving or launching anything. Mount points come out of the table as a list, the
 * list and the program's path give an eject plan, and the plan decides whether the user is told to
 * eject and whether the relaunch script does it.
 */
#include "install/DiskImages.h"
#include "install/MoveGuard.h"
#include "install/RelaunchScript.h"

#include <gtest/gtest.h>

using namespace mendra;

TEST(MoveGuard, DestinationsSystemFolderFirst)
{
    // The home folder ends in a slash here, which must not show up doubled in the joined path.
    const InstallPlaces places = InstallPlaces::standard("/home/USER/", "/home/USER/Downloads", {});
    EXPECT_EQ(MoveGuard::destinations(places, "Corvane"),
              (QStringList{"/opt/Corvane", "/home/USER/Applications/Corvane"}));

    InstallPlaces elsewhere = places;
    // A trailing slash is dropped here too, and the tilde in the next line stands for the home
    // folder held in the same places object.
    elsewhere.systemApplications = "/scratch/root/opt/";
    elsewhere.userApplications = "~/Apps";
    EXPECT_EQ(MoveGuard::destinations(elsewhere, "Corvane"),
              (QStringList{"/scratch/root/opt/Corvane", "/home/USER/Apps/Corvane"}));
}

TEST(MoveGuard, VersionComparison)
{
    const auto A = VersionOrder::ascending;
    const auto S = VersionOrder::same;
    const auto D = VersionOrder::descending;
    // Versions are compared part by part as numbers, so 10 is above 2 although it sorts lower as
    // text. Missing parts count as 0 and leading zeros don't matter. An empty part, a letter, a
    // sign or a space makes the pair not comparable, which is a separate answer and not an order.
    const struct {
        const char* left;
        const char* right;
        std::optional<VersionOrder> expected;
    } cases[] = {
        {"2", "10", A},
        {"1.9", "1.10", A},
        {"1.2", "1.2.0", S},
        {"1.0", "1", S},
        {"01.2", "1.2", S},
        {"1.3", "1.2", D},
        {"0.1.0", "0.1.1", A},
        {"1.2.1", "1.2", D},
        {"99999999999999999999999", "99999999999999999999998", D}, // no overflow
        {"", "1", std::nullopt},
        {"1", "", std::nullopt},
        {"1..2", "1.2", std::nullopt},
        {"1.2.", "1.2", std::nullopt},
        {"1.2b", "1.2", std::nullopt},
        {"-1", "1", std::nullopt},
        {" 1", "1", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.left) + " vs " + c.right);
        EXPECT_EQ(MoveGuard::compareVersions(QString::fromUtf8(c.left), QString::fromUtf8(c.right)), c.expected);
    }
}

TEST(MoveGuard, WhatToDoWithACopyAlreadyThere)
{
    // The version on offer is 1.2. A copy that does not verify is refused whatever its version,
    // and one that does is replaced just when it is older, so a move can't end in a downgrade.
    const struct {
        const char* name;
        // No value means that nothing is at the destination, and verifies then has no effect. A
        // null string means that something is there.
        std::optional<QString> installed;
        bool verifies;
        ExistingCopy expected;
    } cases[] = {
        {"nothing there", std::nullopt, false, ExistingCopy::none},
        {"older and verified", "1.1", true, ExistingCopy::replace},
        {"same and verified", "1.2.0", true, ExistingCopy::keepExisting},
        {"newer and verified", "1.3", true, ExistingCopy::keepExisting},
        {"newer, does not verify", "1.3", false, ExistingCopy::refuse},
        {"older, does not verify", "1.0", false, ExistingCopy::refuse},
        {"version not comparable", "1.2b", true, ExistingCopy::refuse},
        // Something is there whose version cannot be read: it is never overwritten.
        {"version unreadable", QString(), true, ExistingCopy::refuse},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MoveGuard::existing(c.installed, "1.2", c.verifies), c.expected);
    }
}

TEST(MoveGuard, OfferOnlyOutsideApplicationsAndOutsideTestRuns)
{
    // The second argument tells whether this is a test run, and true overrides the location.
    EXPECT_TRUE(MoveGuard::shouldOffer(InstallLocation::downloads, false));
    EXPECT_TRUE(MoveGuard::shouldOffer(InstallLocation::other, false));
    EXPECT_FALSE(MoveGuard::shouldOffer(InstallLocation::downloads, true));
    EXPECT_FALSE(MoveGuard::shouldOffer(InstallLocation::applications, false));
    EXPECT_FALSE(MoveGuard::shouldOffer(InstallLocation::userApplications, false));
}

TEST(MoveGuard, EjectPlanForTheMediumTheCopyRunsFrom)
{
    const QStringList mounts{"/media/ann/STICK", "/media/ann/STICK/inner", "/mnt/cdrom"};
    // A mount point matches by whole path components, so STICKY is not on STICK although the text
    // begins alike. No list at all and an empty list both lead to no ejection.
    const struct {
        const char* path;
        std::optional<QStringList> mounts;
        EjectPlan expected;
    } cases[] = {
        {"/media/ann/STICK/Corvane", mounts, EjectPlan::eject("/media/ann/STICK")},
        {"/media/ann/STICK/inner/Corvane", mounts, EjectPlan::eject("/media/ann/STICK/inner")}, // the deepest
        {"/mnt/cdrom/Corvane", mounts, EjectPlan::eject("/mnt/cdrom")},
        {"/media/ann/STICKY/Corvane", mounts, EjectPlan::none()},
        {"/media/ann/OTHER/Corvane", mounts, EjectPlan::none()},
        {"/media/ann/STICK/Corvane", QStringList{}, EjectPlan::none()},
        {"/media/ann/STICK/Corvane", std::nullopt, EjectPlan::none()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(MoveGuard::ejectPlan(QString::fromUtf8(c.path), c.mounts), c.expected);
    }
    EXPECT_EQ(MoveGuard::volumeToEject("/mnt/cdrom/Corvane", mounts), "/mnt/cdrom");
    EXPECT_EQ(MoveGuard::volumeRoot("/", {"/"}), std::nullopt); // the root file system is never ejected

    // The user is told to eject only a medium nothing will eject.
    EXPECT_TRUE(MoveGuard::tellUserToEject(InstallLocation::diskImage, EjectPlan::none()));
    EXPECT_FALSE(MoveGuard::tellUserToEject(InstallLocation::diskImage, EjectPlan::eject("/mnt/cdrom")));
    EXPECT_FALSE(MoveGuard::tellUserToEject(InstallLocation::downloads, EjectPlan::none()));
    EXPECT_FALSE(MoveGuard::tellUserToEject(InstallLocation::translocated, EjectPlan::none()));

    EXPECT_EQ(EjectPlan::none().description(), "none");
    EXPECT_EQ(EjectPlan::eject("/mnt/cdrom").description(), "eject(/mnt/cdrom)");
}

TEST(DiskImages, MountsOfRemovableAndReadOnlyMedia)
{
    // In each row the fifth field is the mount point, the sixth its options, and the file system's
    // type, source and own options follow the dash. /mnt/image is mounted rw and shows ro just
    // after the dash, yet it is expected in the result. /mediastore/x shares its first letters
    // with /media without lying inside it and is left out.
    const QByteArray table =
        "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
        "23 22 0:21 / /proc rw,nosuid shared:12 - proc proc rw\n"
        "40 22 8:17 / /media/ann/MY\\040STICK rw,nosuid,nodev shared:30 - vfat /dev/sdb1 rw,uid=1000\n"
        "41 22 7:0 / /run/media/ann/CORVANE ro,nosuid shared:31 - iso9660 /dev/loop0 ro\n"
        "42 22 7:1 / /mnt/image rw,relatime - squashfs /dev/loop1 ro\n"
        "43 22 7:2 / /snap/core/1 ro,nodev,relatime shared:40 master:2 - squashfs /dev/loop2 ro\n"
        "44 22 0:40 / /home/USER/data rw,relatime - ext4 /dev/sdc1 rw\n"
        "45 22 0:41 / /mediastore/x rw - ext4 /dev/sdd1 rw\n";
    EXPECT_EQ(DiskImages::mountPoints(table),
              (QStringList{"/media/ann/MY STICK", "/run/media/ann/CORVANE", "/mnt/image", "/snap/core/1"}));

    // A read-only root file system is never a medium to eject.
    EXPECT_EQ(DiskImages::mountPoints("22 1 8:1 / / ro,relatime - ext4 /dev/sda1 ro\n"), QStringList{});
    // A table without one readable row gives no value, unlike the row above, which is read but
    // holds no medium and gives an empty list.
    EXPECT_EQ(DiskImages::mountPoints(""), std::nullopt);
    EXPECT_EQ(DiskImages::mountPoints("not a mount table\n"), std::nullopt);
    // An escape is a backslash with three octal digits: 134 is a backslash and 011 a tab. The last
    // one has two digits and stays as it is.
    EXPECT_EQ(DiskImages::unescapedMountField("/media/a\\134b\\011c\\12"), "/media/a\\b\tc\\12");
}

TEST(RelaunchScript, ValuesTravelAsArgumentsOnly)
{
    // Quotes, a command substitution and backticks would be run or would break the command if the
    // path were pasted into the script. As an argument it is expanded once inside double quotes
    // and not parsed again.
    const QString app = "/home/USER/My \"$(rm -rf ~)\" `x` 100% \\ Apps/Corvane";
    const QStringList plain = RelaunchScript::arguments(4242, app, EjectPlan::none());
    ASSERT_EQ(plain.size(), 5);
    EXPECT_EQ(plain[0], "-c");
    // Signal 0 delivers nothing and just tests whether the process exists, so the loop waits for
    // the old one to end. The exec then puts the program in place of the shell.
    EXPECT_EQ(plain[1], "while /bin/kill -0 \"$1\" 2>/dev/null; do /bin/sleep 0.2; done; exec \"$2/bin/mendra\"");
    // With -c the first argument after the script becomes $0, so a name has to fill that place for
    // the process id to be $1 and the folder $2.
    EXPECT_EQ(plain.mid(2), (QStringList{"relaunch", "4242", app}));

    const QStringList ejecting = RelaunchScript::arguments(4242, app, EjectPlan::eject("/media/ann/MY STICK"));
    ASSERT_EQ(ejecting.size(), 6);
    // The eject step stands after the wait, because a program still running from the medium would
    // keep it busy. It is followed by a semicolon and its output is dropped, so the program starts
    // even if ejecting fails.
    EXPECT_EQ(ejecting[1], "while /bin/kill -0 \"$1\" 2>/dev/null; do /bin/sleep 0.2; done; "
                           "/usr/bin/gio mount --eject \"$3\" >/dev/null 2>&1; exec \"$2/bin/mendra\"");
    EXPECT_EQ(ejecting.mid(2), (QStringList{"relaunch", "4242", app, "/media/ann/MY STICK"}));
    // The script's text never holds a value.
    EXPECT_FALSE(ejecting[1].contains("4242"));
    EXPECT_FALSE(ejecting[1].contains("STICK"));
    EXPECT_FALSE(ejecting[1].contains("Apps"));
}
