#include "fix/Settings.h"
#include "support/JsonFilePreferenceStore.h"
#include "support/Logger.h"
#include "support/SelfLaunch.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>

using namespace mendra;
namespace S = MendraSettings;

namespace {

// The launches are separate processes: this executable started again with the preference file named here.
constexpr char childFileVariable[] = "MENDRA_MIGRATION_TEST_FILE";
constexpr char childReportPrefix[] = "launch migrations: ";

} // namespace

// Not a test of its own: what one launch does to the preference file, run in a child process by the tests below.
TEST(SettingsMigrationLaunch, DISABLED_RunLaunchMigrations)
{
    const QString path = qEnvironmentVariable(childFileVariable);
    ASSERT_FALSE(path.isEmpty());
    StderrLogSink sink;
    JsonFilePreferenceStore defaults(path, Logger(sink, LogCategory::app));
    ASSERT_TRUE(defaults.movedAsidePath().isEmpty());

    // In the shell's order: the first pass before anything else, the trigger once the pipeline stands.
    S::migrateFirstPass(defaults);
    const bool moved = S::migrateToSoloTap(defaults);
    const TapTrigger trigger = S::ensureTapTrigger(defaults, KeyboardFamily::iso);

    ASSERT_TRUE(defaults.lastSaveSucceeded());
    std::printf("%smoved=%s trigger=%s\n", childReportPrefix, moved ? "true" : "false",
                qPrintable(trigger.rawValue()));
    std::fflush(stdout);
}

namespace {

// One launch of the program's migrations, in a process of its own.
testsupport::SelfRun launch(const QString& preferenceFile)
{
    return testsupport::runSelf(QStringLiteral("SettingsMigrationLaunch.DISABLED_RunLaunchMigrations"),
                                {{QString::fromLatin1(childFileVariable), preferenceFile}});
}

QString reportOf(const testsupport::SelfRun& run)
{
    return run.line(QString::fromLatin1(childReportPrefix));
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// `"key": value` as the file spells it, the value followed by the end of its line.
bool spells(const QByteArray& json, const char* key, const char* value)
{
    const QRegularExpression re(QStringLiteral("\"%1\"\\s*:\\s*%2\\s*,?\\s*$")
                                    .arg(QRegularExpression::escape(QLatin1String(key)),
                                         QRegularExpression::escape(QLatin1String(value))),
                                QRegularExpression::MultilineOption);
    return re.match(QString::fromUtf8(json)).hasMatch();
}

class SettingsMigrationTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // Two launches, each a process of its own; the second must leave the file exactly as the first left it.
    QByteArray launchTwice(const QString& expectedFirstReport)
    {
        const testsupport::SelfRun first = launch(path);
        EXPECT_TRUE(first.finished);
        EXPECT_EQ(first.exitCode, 0) << qPrintable(first.output);
        EXPECT_EQ(reportOf(first), expectedFirstReport) << qPrintable(first.output);
        const QByteArray afterFirst = readFile(path);

        const testsupport::SelfRun second = launch(path);
        EXPECT_TRUE(second.finished);
        EXPECT_EQ(second.exitCode, 0) << qPrintable(second.output);
        EXPECT_EQ(reportOf(second), QStringLiteral("moved=false trigger=key")) << qPrintable(second.output);
        EXPECT_EQ(readFile(path), afterFirst) << "the second launch changed the file";
        return afterFirst;
    }

    // The file read back the way the next launch reads it: typed.
    void expectSoloTapOfRightOption(const QByteArray& json, qint64 firstPass)
    {
        StderrLogSink sink;
        const JsonFilePreferenceStore stored(path, Logger(sink, LogCategory::app));
        EXPECT_EQ(stored.integer(S::firstPassKey), firstPass);
        EXPECT_EQ(stored.boolean(S::soloTapMigratedKey), true);
        EXPECT_EQ(stored.string(S::tapTriggerKey), QStringLiteral("key"));
        EXPECT_EQ(stored.integer(S::triggerKeyCodeKey), 61);
        EXPECT_EQ(stored.string(S::triggerModeKey), QStringLiteral("tap"));
        EXPECT_EQ(S::triggerSpec(stored), TriggerSpec::rightOption());
        EXPECT_EQ(S::tapTrigger(stored), TapTrigger::key);

        // Integers are written as integers and Booleans as Booleans, never as 2.0, "2" or 1.
        EXPECT_TRUE(spells(json, "MendraFirstPass", QByteArray::number(firstPass).constData())) << json.constData();
        EXPECT_TRUE(spells(json, "MendraTriggerKeyCode", "61")) << json.constData();
        EXPECT_TRUE(spells(json, "MendraSoloTapMigrated", "true")) << json.constData();
        EXPECT_TRUE(spells(json, "MendraTapTrigger", "\"key\"")) << json.constData();
        EXPECT_TRUE(spells(json, "MendraTriggerMode", "\"tap\"")) << json.constData();
    }

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mendra/preferences.json"));
};

TEST_F(SettingsMigrationTest, FreshFileGetsFirstPassOneAndTheSoloTapOfRightOption)
{
    ASSERT_FALSE(QFile::exists(path));

    const QByteArray json = launchTwice(QStringLiteral("moved=false trigger=key"));

    expectSoloTapOfRightOption(json, 1);
    const QJsonObject object = QJsonDocument::fromJson(json).object();
    EXPECT_EQ(object.keys(),
              (QStringList{S::firstPassKey, S::soloTapMigratedKey, S::tapTriggerKey, S::triggerKeyCodeKey,
                           S::triggerModeKey}));
}

TEST_F(SettingsMigrationTest, LegacyDoubleTapOfOptionAndFixLevelMoreAreMovedOnce)
{
    const QByteArray legacy = "{\n"
                              "  \"MendraFixLevel\": \"more\",\n"
                              "  \"MendraKeepWords\": [\"Corvane\"],\n"
                              "  \"MendraOnboarded\": true,\n"
                              "  \"MendraShowStatus\": false,\n"
                              "  \"MendraStats.week.fixes\": 12,\n"
                              "  \"MendraTapTrigger\": \"option\"\n"
                              "}\n";
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(legacy), legacy.size());
    file.close();

    const QByteArray json = launchTwice(QStringLiteral("moved=true trigger=key"));

    expectSoloTapOfRightOption(json, 2);
    // What the migrations do not own comes through with its kind.
    EXPECT_TRUE(spells(json, "MendraFixLevel", "\"more\"")) << json.constData();
    EXPECT_TRUE(spells(json, "MendraOnboarded", "true")) << json.constData();
    EXPECT_TRUE(spells(json, "MendraShowStatus", "false")) << json.constData();
    EXPECT_TRUE(spells(json, "MendraStats.week.fixes", "12")) << json.constData();
    StderrLogSink sink;
    const JsonFilePreferenceStore stored(path, Logger(sink, LogCategory::app));
    EXPECT_EQ(S::keepWords(stored), QStringList{QStringLiteral("Corvane")});
    EXPECT_EQ(stored.integer(QStringLiteral("MendraStats.week.fixes")), 12);
    EXPECT_FALSE(S::showStatus(stored));
}

} // namespace
