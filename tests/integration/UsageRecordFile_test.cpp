#include "support/JsonFilePreferenceStore.h"
#include "support/Logger.h"
#include "support/QtPrinters.h"
#include "support/SelfLaunch.h"
#include "words/CorrectionTally.h"
#include "words/DictionaryStore.h"
#include "words/FixStats.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTimeZone>

#include <cstdio>

using namespace mendra;

namespace {

constexpr char fileVariable[] = "MENDRA_USAGE_TEST_FILE";
constexpr char momentVariable[] = "MENDRA_USAGE_TEST_MOMENT";
const QString reportPrefix = QStringLiteral("usage record: ");

QString u(const char* s) { return QString::fromUtf8(s); }

} // namespace

// Not a test of its own: what the shell's hooks store for one delivered fix, run in a child process below. The
// clock is the moment given; the time zone is the process's own (TZ).
TEST(UsageRecordLaunch, DISABLED_RecordOneFix)
{
    const QString path = qEnvironmentVariable(fileVariable);
    const QDateTime moment = QDateTime::fromString(qEnvironmentVariable(momentVariable), Qt::ISODate);
    ASSERT_FALSE(path.isEmpty());
    ASSERT_TRUE(moment.isValid());
    StderrLogSink sink;
    JsonFilePreferenceStore defaults(path, Logger(sink, LogCategory::app));
    ASSERT_TRUE(defaults.movedAsidePath().isEmpty());

    FixStats stats(defaults, FixStats::isoCalendar(), [&] { return moment; });
    stats.record(5, 2);
    stats.record(KeptClass::kept);
    CorrectionTally(defaults).record({{u("teh"), u("the")}, {u("recieve"), u("receive")}});
    const bool learned = DictionaryStore(defaults).countCandidate(u("teh"));

    ASSERT_TRUE(defaults.lastSaveSucceeded());
    std::printf("%sweek=%s day=%s learned=%s\n", qPrintable(reportPrefix), qPrintable(stats.weekBucket(moment)),
                qPrintable(stats.dayBucket(moment)), learned ? "true" : "false");
    std::fflush(stdout);
}

TEST(UsageRecordFile, TwoProcessesOverOneFileSeeTheSameRecord)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("mendra/preferences.json"));
    {
        // A tally that is not one: the first record must move it aside, not lose it.
        StderrLogSink sink;
        JsonFilePreferenceStore seed(path, Logger(sink, LogCategory::app));
        seed.setString(CorrectionTally::key, u("written by hand"));
        ASSERT_TRUE(seed.lastSaveSucceeded());
    }

    // The same moment, Monday already in UTC+14 and still Sunday in UTC-11: each process counts in its own zone.
    const QString moment = u("2024-12-29T12:00:00Z");
    const struct {
        const char* zone;
        const char* report;
    } launches[] = {
        {"Pacific/Kiritimati", "week=2025-W01 day=day.2024-12-30 learned=false"},
        {"Pacific/Pago_Pago", "week=2024-W52 day=day.2024-12-29 learned=true"},
    };
    for (const auto& l : launches) {
        SCOPED_TRACE(l.zone);
        const testsupport::SelfRun run = testsupport::runSelf(
            u("UsageRecordLaunch.DISABLED_RecordOneFix"),
            {{u(fileVariable), path}, {u(momentVariable), moment}, {u("TZ"), u(l.zone)}});
        ASSERT_TRUE(run.finished);
        ASSERT_EQ(run.exitCode, 0) << qPrintable(run.output);
        EXPECT_EQ(run.line(reportPrefix), u(l.report)) << qPrintable(run.output);
    }

    StderrLogSink sink;
    JsonFilePreferenceStore stored(path, Logger(sink, LogCategory::app));
    const QDateTime at = QDateTime::fromString(moment, Qt::ISODate);
    FixStats far(stored, IsoCalendar{QTimeZone(QByteArray("Pacific/Kiritimati"))}, [&] { return at; });
    EXPECT_EQ(far.thisWeek(), (WeekStats{1, 5, 2}));
    EXPECT_EQ(far.allTime(), (WeekStats{2, 10, 4}));
    EXPECT_EQ(far.thisWeekKept(), (KeptCounts{1, 0, 0, 0}));
    EXPECT_EQ(stored.integer(u("MendraStats.2024-W52.fixes")), 1);
    EXPECT_EQ(stored.integer(u("MendraStats.all.kept-kept")), 2);
    EXPECT_EQ(stored.integer(u("MendraStats.day.2024-12-30.fixes")), 1);
    EXPECT_EQ(stored.integer(u("MendraStats.day.2024-12-29.fixes")), 1);

    const CorrectionTally tally(stored);
    EXPECT_FALSE(tally.isUnreadable());
    EXPECT_EQ(tally.mostCommon(6),
              (std::vector<CorrectionCount>{{u("recieve"), u("receive"), 2}, {u("teh"), u("the"), 2}}));
    EXPECT_EQ(stored.string(CorrectionTally::backupKey(0)), u("written by hand"));

    // The first process counted the put-back, the second learned the word from that count.
    const DictionaryStore words(stored);
    EXPECT_EQ(words.entries(), QStringList{u("teh")});
    EXPECT_EQ(words.recentlyLearned(), QStringList{u("teh")});
    EXPECT_EQ(words.candidateCount(u("teh")), std::nullopt);
    EXPECT_EQ(stored.dictionary(DictionaryStore::candidatesKey), QVariantMap{});
}
