#include "capture/BoxProbeLive.h"

#include "support/ProbeReportValidator.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mendra;

TEST(BoxProbeLive, SystemVersionsAreWrittenAsThreeNumbers)
{
    const struct {
        const char* version;
        std::optional<QString> expected;
    } cases[] = {
        {"14.4.1", QStringLiteral("14.4.1")},
        {"15.0", QStringLiteral("15.0.0")},
        {"12", QStringLiteral("12.0.0")},
        {"22.04", QStringLiteral("22.4.0")},
        {"1.2.3.4", QStringLiteral("1.2.3")},
        {"39 (Workstation Edition)", QStringLiteral("39.0.0")},
        {"n/a", std::nullopt},
        {"unknown", std::nullopt},
        {"", std::nullopt},
        {"1234567890.1", std::nullopt}, // no number that long
    };
    for (const auto& c : cases)
        EXPECT_EQ(BoxProbe::dottedVersion(QString::fromUtf8(c.version)), c.expected) << c.version;
}

// The application's identifier is its window class; the Electron mark comes from its executable's folder; the
// program's own version and build from its Info.plist. Nothing else of the application is asked.
TEST(BoxProbeLive, ApplicationFactsFromTheWindowClassTheExecutableAndInfoPlist)
{
    QTemporaryDir electron;
    ASSERT_TRUE(QDir(electron.path()).mkpath(QStringLiteral("resources")));
    QFile asar(electron.filePath(QStringLiteral("resources/app.asar")));
    ASSERT_TRUE(asar.open(QIODevice::WriteOnly));
    asar.close();
    const QString sha = QStringLiteral("0123456789abcdef0123456789abcdef01234567");
    const QVariantMap info{{QStringLiteral("CFBundleShortVersionString"), QStringLiteral("0.1.0")},
                           {QStringLiteral("MendraGitSHA"), sha}};

    const ProbeApp slack = BoxProbe::appFacts(RunningApplication{7, QStringLiteral("Slack"), electron.path()},
                                              QStringLiteral("12"), info);
    EXPECT_EQ(slack.bundleID->text(), QStringLiteral("Slack"));
    EXPECT_EQ(slack.version, std::nullopt);
    EXPECT_TRUE(slack.hasElectronFramework);
    EXPECT_TRUE(slack.takesPastePath);
    EXPECT_EQ(slack.macOS.text(), QStringLiteral("12.0.0"));
    EXPECT_EQ(slack.corvaneVersion->text(), QStringLiteral("0.1.0"));
    EXPECT_EQ(slack.corvaneBuild->text(), sha);

    // A class that is no identifier is written "other"; the route is still decided from the class itself.
    const ProbeApp teams = BoxProbe::appFacts(
        RunningApplication{8, QStringLiteral("Microsoft Teams - Preview"), QStringLiteral("/usr/bin")},
        QStringLiteral("n/a"), QVariantMap{{QStringLiteral("MendraGitSHA"), 42}});
    EXPECT_EQ(teams.bundleID->text(), ProbeMarkup::otherText);
    EXPECT_FALSE(teams.hasElectronFramework);
    EXPECT_TRUE(teams.takesPastePath);
    EXPECT_EQ(teams.macOS.text(), ProbeMarkup::otherText);
    EXPECT_EQ(teams.corvaneVersion, std::nullopt);
    EXPECT_EQ(teams.corvaneBuild, std::nullopt); // not a string

    // A program whose boxes ignore accessible writes takes the route as the live reader does, with no Electron.
    RunningApplication firefox{9, QStringLiteral("firefox-esr"), QStringLiteral("/usr/lib/firefox-esr")};
    firefox.ignoresTextWrites = true;
    const ProbeApp gecko = BoxProbe::appFacts(firefox, QStringLiteral("12"), info);
    EXPECT_FALSE(gecko.hasElectronFramework);
    EXPECT_TRUE(gecko.takesPastePath);

    // No such process: nothing known of it.
    const ProbeApp gone = BoxProbe::appFacts(std::nullopt, QStringLiteral("12.1"), std::nullopt);
    EXPECT_EQ(gone.bundleID, std::nullopt);
    EXPECT_FALSE(gone.hasElectronFramework);
    EXPECT_FALSE(gone.takesPastePath);
    EXPECT_EQ(gone.corvaneBuild, std::nullopt);

    for (const ProbeApp& app : {slack, teams, gecko, gone})
        EXPECT_EQ(mendra::testing::probeReportProblems(toJson(ProbeReport(ProbeStatus::refusedSecureField, app))),
                  QStringList());
}
