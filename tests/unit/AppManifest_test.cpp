/*
 * Checks the manifest of an application directory and the build identity read from it, on real
 * files in temporary directories. `makeApp` lays out a small application and writes its manifest
 * last; the tests then alter single files and look at what `check`, `parse`, `build` or
 * BuildIdentity makes of them. A manifest line is a SHA-256 in lower-case hex, two spaces and a
 * relative path. BuildIdentity prefers the recorded digest and falls back to hashing the program,
 * a choice that depends on file times, so those tests set the times explicitly.
 */
#include "install/AppLayout.h"
#include "install/AppManifest.h"
#include "install/BuildIdentity.h"
#include "support/AppDirectoryFixture.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace mendra;

namespace {

using testsupport::putFile;

// A fatal assertion leaves only this function, so after a failed write the calling test is marked
// failed but runs on.
void put(const QString& path, const QByteArray& bytes)
{
    ASSERT_TRUE(putFile(path, bytes));
}

// A small application directory with its manifest, and a hidden file besides.
QString makeApp(const QTemporaryDir& dir)
{
    const QString app = dir.path() + QStringLiteral("/Corvane");
    EXPECT_TRUE(testsupport::makeAppDirectory(app, QStringLiteral("1.2")));
    // Written before the manifest, so that the hidden file is listed in it.
    put(app + QStringLiteral("/Resources/.hidden"), "h");
    EXPECT_TRUE(AppManifest::write(app).ok());
    return app;
}

} // namespace

TEST(AppManifest, ListsEveryFileInTheFormOfSha256sum)
{
    QTemporaryDir dir;
    const QString app = makeApp(dir);
    QFile file(AppLayout::manifestIn(app));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // Splitting text that ends in a line break gives an empty last element, hence 4 + 1 = 5. The
    // assertion is fatal because the lines are indexed below.
    ASSERT_EQ(lines.size(), 5); // four files and the final line break
    EXPECT_TRUE(lines[0].endsWith("  Info.plist"));
    EXPECT_TRUE(lines[1].endsWith("  Resources/.hidden"));
    EXPECT_TRUE(lines[2].endsWith("  Resources/Fonts/Geist-Regular.ttf"));
    EXPECT_EQ(lines[3], AppManifest::fileDigest(AppLayout::programIn(app))->toHex() + "  bin/mendra");
    // Writing again changes nothing.
    EXPECT_EQ(AppManifest::write(app).value(), false);
}

TEST(AppManifest, CheckTellsAFaithfulCopyFromAChangedOne)
{
    // Each case starts from a faithful copy and makes one change. `differs` means the manifest
    // could be read but the directory does not match it, and the reason names the path or
    // identifier; `unreadable` means there was nothing usable to compare with, and one general
    // reason covers it.
    const struct {
        const char* name;
        std::function<void(const QString& app)> change;
        AppManifest::Check::Kind expected;
        const char* reason;
    } cases[] = {
        {"untouched", [](const QString&) {}, AppManifest::Check::verifies, ""},
        {"a file changed",
         [](const QString& app) { put(AppLayout::programIn(app), "#!/bin/sh\nevil\n"); },
         AppManifest::Check::differs, "the copy's signature does not verify (bin/mendra changed)"},
        {"a file added",
         [](const QString& app) { put(app + QStringLiteral("/bin/extra"), "x"); },
         AppManifest::Check::differs, "the copy's signature does not verify (bin/extra is not listed)"},
        {"a file removed",
         [](const QString& app) { QFile::remove(app + QStringLiteral("/Resources/.hidden")); },
         AppManifest::Check::differs, "the copy's signature does not verify (Resources/.hidden is missing)"},
        {"a link in place of a file",
         [](const QString& app) {
             // QFile::link does not replace an existing file, so the program has to go first.
             QFile::remove(AppLayout::programIn(app));
             QFile::link(QStringLiteral("/bin/sh"), AppLayout::programIn(app));
         },
         AppManifest::Check::differs, "the copy's signature does not verify (bin/mendra is not a regular file)"},
        {"another program",
         [](const QString& app) {
             // The property list changes as well here, yet the reason expected is the foreign
             // identifier and not "Info.plist changed".
             testsupport::makeAppDirectory(app, QStringLiteral("1.2"), "#!/bin/sh\n",
                                           QStringLiteral("org.example.other"));
         },
         AppManifest::Check::differs, "the copy's signature does not verify (identifier org.example.other)"},
        {"no manifest",
         [](const QString& app) { QFile::remove(AppLayout::manifestIn(app)); },
         AppManifest::Check::unreadable, "could not read the code signature"},
        {"a manifest of another form",
         [](const QString& app) { put(AppLayout::manifestIn(app), "bin/mendra deadbeef\n"); },
         AppManifest::Check::unreadable, "could not read the code signature"},
        {"no property list",
         [](const QString& app) { QFile::remove(AppLayout::infoPlistIn(app)); },
         AppManifest::Check::unreadable, "could not read the code signature"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new directory for each case, so that no change carries over into the next; it is
        // deleted at the end of the pass.
        QTemporaryDir dir;
        const QString app = makeApp(dir);
        c.change(app);
        const AppManifest::Check check = AppManifest::check(app, QStringLiteral("app.mendra.mac"));
        EXPECT_EQ(check.kind, c.expected);
        EXPECT_EQ(check.reason(), QString::fromUtf8(c.reason));
    }
}

TEST(AppManifest, ParseAndBuildRefuseWhatCannotBeListed)
{
    // 64 characters, the length of a SHA-256 in hex; 'a' is a valid lower-case digit.
    const QByteArray digest(64, 'a');
    EXPECT_EQ(AppManifest::parse(digest + "  bin/mendra\n")->value("bin/mendra"), QString(digest));
    EXPECT_FALSE(AppManifest::parse(digest + " bin/mendra\n"));                     // one space
    EXPECT_FALSE(AppManifest::parse(QByteArray(64, 'A') + "  bin/mendra\n"));       // upper case
    EXPECT_FALSE(AppManifest::parse(digest + "  a\n" + digest + "  a\n"));          // listed twice
    // The form sha256sum uses for a name with a line break: a leading backslash, and in the name a
    // backslash and an 'n' in place of the break.
    EXPECT_FALSE(AppManifest::parse("\\" + digest + "  a\\nb\n"));                  // an escaped name

    QTemporaryDir dir;
    const QString app = makeApp(dir);
    // Added after `makeApp` has written its manifest, since this name makes a build fail as a
    // whole.
    put(app + QStringLiteral("/Resources/back\\slash"), "x");
    const auto built = AppManifest::build(app);
    // Fatal, because the error is read next and exists only on failure.
    ASSERT_FALSE(built.ok());
    EXPECT_EQ(built.error(), "the name Resources/back\\slash cannot be listed");
    EXPECT_FALSE(AppManifest::build(dir.path() + QStringLiteral("/nothing")).ok());
}

TEST(BuildIdentity, HexOfTheProgramsDigest)
{
    // The leading zero of 0x0a has to stay: two bytes give four digits.
    EXPECT_EQ(BuildIdentity::hex(QByteArray("\x0a\xff", 2)), "0aff");
    QTemporaryDir dir;
    const QString app = makeApp(dir);
    // The SHA-256 of "#!/bin/sh\n".
    EXPECT_EQ(BuildIdentity::of(app),
              QString(QCryptographicHash::hash("#!/bin/sh\n", QCryptographicHash::Sha256).toHex()));
    EXPECT_EQ(BuildIdentity::of(dir.path() + QStringLiteral("/nothing")), std::nullopt);
}

TEST(BuildIdentity, TakenFromTheManifestOnlyWhileItListsTheProgramAsBuilt)
{
    QTemporaryDir dir;
    const QString app = makeApp(dir);
    const QString program = AppLayout::programIn(app);
    EXPECT_EQ(BuildIdentity::recorded(app), BuildIdentity::of(app));
    EXPECT_EQ(BuildIdentity::read(app), BuildIdentity::of(app));

    // The manifest is what it says: a program changed without a new manifest keeps the recorded digest...
    QFile manifest(AppLayout::manifestIn(app));
    // Opened only to read its time; ReadWrite keeps the content, where WriteOnly would empty the
    // file.
    ASSERT_TRUE(manifest.open(QIODevice::ReadWrite));
    const QDateTime written = manifest.fileTime(QFileDevice::FileModificationTime);
    manifest.close();
    const QString recorded = *BuildIdentity::recorded(app);
    // Writing also moves the program's time to now, which could make it newer than the manifest;
    // the time is therefore set back below.
    put(program, "#!/bin/sh\nexit 1\n");
    QFile rebuilt(program);
    ASSERT_TRUE(rebuilt.open(QIODevice::ReadWrite));
    // Exactly the manifest's time: equal does not count as newer, so the recorded digest still
    // holds.
    ASSERT_TRUE(rebuilt.setFileTime(written, QFileDevice::FileModificationTime));
    rebuilt.close();
    EXPECT_EQ(BuildIdentity::recorded(app), recorded);
    // ...until the program is newer than the manifest: built again, its own digest is read.
    ASSERT_TRUE(rebuilt.open(QIODevice::ReadWrite));
    // Five seconds, so that the difference survives a file system that keeps coarse times.
    ASSERT_TRUE(rebuilt.setFileTime(written.addSecs(5), QFileDevice::FileModificationTime));
    rebuilt.close();
    EXPECT_EQ(BuildIdentity::recorded(app), std::nullopt);
    EXPECT_EQ(BuildIdentity::read(app),
              QString(QCryptographicHash::hash("#!/bin/sh\nexit 1\n", QCryptographicHash::Sha256).toHex()));

    // No manifest, one that does not parse, one that does not list the program: read from the program.
    ASSERT_TRUE(rebuilt.open(QIODevice::ReadWrite));
    // Older than any manifest written from here on, so a missing result below comes from the
    // manifest's content and not from its age.
    ASSERT_TRUE(rebuilt.setFileTime(written.addSecs(-5), QFileDevice::FileModificationTime));
    rebuilt.close();
    put(AppLayout::manifestIn(app), "not a manifest\n");
    EXPECT_EQ(BuildIdentity::recorded(app), std::nullopt);
    // This one parses, but has no line for the program.
    put(AppLayout::manifestIn(app), QByteArray(64, 'a') + "  Info.plist\n");
    EXPECT_EQ(BuildIdentity::recorded(app), std::nullopt);
    ASSERT_TRUE(QFile::remove(AppLayout::manifestIn(app)));
    EXPECT_EQ(BuildIdentity::recorded(app), std::nullopt);
    EXPECT_EQ(BuildIdentity::read(app), BuildIdentity::of(app));
}
