#include "install/InstallLocation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mendra;

namespace {

InstallPlaces ann()
{
    InstallPlaces places = InstallPlaces::standard(QStringLiteral("/home/USER"), QStringLiteral("/home/USER/Downloads"),
                                                   {QStringLiteral("/tmp"), QStringLiteral("/run/user/1000")});
    places.mediaMounts = {QStringLiteral("/mnt/cdrom"), QStringLiteral("/opt/readonly")};
    return places;
}

} // namespace

TEST(InstallLocation, WhereACopyRunsFrom)
{
    const struct {
        const char* path;
        InstallLocation::Value expected;
    } cases[] = {
        {"/opt/Corvane", InstallLocation::applications},
        {"/opt/Corvane/", InstallLocation::applications},
        {"/opt/./Corvane", InstallLocation::applications},
        {"/opt", InstallLocation::other}, // the folder itself holds no copy
        {"/opt-extra/Corvane", InstallLocation::other}, // the prefix test ends at a slash
        {"/home/USER/Applications/Corvane", InstallLocation::userApplications},
        {"~/Applications/Corvane", InstallLocation::userApplications},
        {"/home/USER/Applications Extra/Corvane", InstallLocation::other},
        {"/home/USER/Applications/../src/Corvane", InstallLocation::other},
        {"/home/USER2/Applications/Corvane", InstallLocation::other},
        {"/home/USER/Downloads/Corvane", InstallLocation::downloads},
        {"/home/USER/Downloads/corvane-0.2/Corvane", InstallLocation::downloads},
        {"/media/ann/STICK/Corvane", InstallLocation::diskImage},
        {"/run/media/ann/STICK/Corvane", InstallLocation::diskImage},
        {"/mnt/cdrom/Corvane", InstallLocation::diskImage}, // a read-only mount
        // An applications folder on a read-only mount still holds an installed copy.
        {"/opt/readonly/Corvane", InstallLocation::applications},
        // A temporary folder wins over everything (an AppImage mounted there, a copy unpacked there).
        {"/tmp/.mount_CorvanXyZ12/Corvane", InstallLocation::translocated},
        {"/run/user/1000/Corvane", InstallLocation::translocated},
        {"/tmpfiles/Corvane", InstallLocation::other},
        {"/home/USER/src/mendra/build/Corvane", InstallLocation::other},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(InstallLocation::classify(QString::fromUtf8(c.path), ann()), c.expected)
            << InstallLocation::classify(QString::fromUtf8(c.path), ann()).name().toStdString();
    }

    // A home given with a trailing slash is standardised first.
    InstallPlaces slash = ann();
    slash.home = QStringLiteral("/home/USER/");
    slash.userApplications = QStringLiteral("/home/USER//Applications/");
    EXPECT_EQ(InstallLocation::classify("/home/USER/Applications/Corvane", slash), InstallLocation::userApplications);
    EXPECT_EQ(InstallLocation::classify("/home/US/Applications/Corvane", slash), InstallLocation::other);
}

// xdg-user-dirs switches the download folder off by pointing it at the home folder, and the desktop then answers
// the home folder as the download folder: that means there is none, so no copy in the home folder counts as a
// download (whose folder would go to the Trash after a move).
TEST(InstallLocation, ADownloadFolderThatIsTheHomeFolderIsNone)
{
    for (const char* downloads : {"/home/USER", "/home/USER/", "~", "/home/USER/."}) {
        SCOPED_TRACE(downloads);
        InstallPlaces places = ann();
        places.downloads = QString::fromUtf8(downloads);
        EXPECT_EQ(InstallLocation::classify("/home/USER/Corvane", places), InstallLocation::other);
        EXPECT_EQ(InstallLocation::classify("/home/USER/Downloads/Corvane", places), InstallLocation::other);
        EXPECT_EQ(InstallLocation::classify("/home/USER/Applications/Corvane", places),
                  InstallLocation::userApplications);
    }
    // A download folder elsewhere still counts, also one outside the home folder.
    InstallPlaces elsewhere = ann();
    elsewhere.downloads = QStringLiteral("/data/USER/Downloads");
    EXPECT_EQ(InstallLocation::classify("/data/USER/Downloads/Corvane", elsewhere), InstallLocation::downloads);
    EXPECT_EQ(InstallLocation::classify("/home/USER/Corvane", elsewhere), InstallLocation::other);
}

TEST(InstallLocation, CasesAndTheirRules)
{
    const struct {
        InstallLocation::Value location;
        const char* name;
        bool installed;
        bool trash;
    } cases[] = {
        {InstallLocation::applications, "applications", true, false},
        {InstallLocation::userApplications, "userApplications", true, false},
        {InstallLocation::translocated, "translocated", false, false},
        {InstallLocation::diskImage, "diskImage", false, false},
        {InstallLocation::downloads, "downloads", false, true},
        {InstallLocation::other, "other", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const InstallLocation location(c.location);
        EXPECT_EQ(location.name(), QString::fromUtf8(c.name));
        EXPECT_EQ(location.isInstalled(), c.installed);
        EXPECT_EQ(location.trashOriginalAfterMove(), c.trash);
    }
}

TEST(InstallLocation, LogFormHidesTheHomeAndTemporaryFolders)
{
    const struct {
        const char* path;
        const char* expected;
    } cases[] = {
        {"/home/USER/src/build/Corvane", "~/src/build/Corvane"},
        {"/home/USER/Applications/Corvane", "~/Applications/Corvane"},
        {"/home/USER2/Corvane", "/home/USER2/Corvane"},
        {"/opt/Corvane", "/opt/Corvane"},
        {"/tmp/.mount_CorvanXyZ12/Corvane", "<temporary>/Corvane"},
        {"/tmp/.mount_CorvanXyZ12/Corvane/", "<temporary>/Corvane"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(InstallLocation::loggable(QString::fromUtf8(c.path), ann()), QString::fromUtf8(c.expected));
    }
}

TEST(InstallLocation, NormalisedPathsResolveLinks)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString real = QDir(dir.path()).canonicalPath() + QStringLiteral("/opt/Corvane");
    ASSERT_TRUE(QDir().mkpath(real));
    const QString link = dir.path() + QStringLiteral("/apps");
    ASSERT_TRUE(QFile::link(QDir(dir.path()).canonicalPath() + QStringLiteral("/opt"), link));
    EXPECT_EQ(InstallLocation::normalised(link + QStringLiteral("/Corvane/")), real);
    EXPECT_EQ(InstallLocation::normalised(link + QStringLiteral("/./Corvane")), real);
    // A path that does not exist is only standardised.
    EXPECT_EQ(InstallLocation::normalised("/nowhere/./at/../all/"), "/nowhere/all");
}
