/*
 * Checks the preference stores, from typed reads in memory to a JSON file shared by several
 * processes. The memory store covers coercion and refusal of values; the JSON store covers
 * persistence, merging with other writers, spoilt files and writes that fail. Two store objects on
 * one path act as two processes, and a FullDisk object makes writing fail for as long as it lives.
 * Tests that depend on the file watch or the retry timer run the event loop with qWaitFor; the
 * others call flush or reload to force the step. The last tests check the TypedJson parser, whose
 * number kinds the round trip depends on.
 */
#include "fakes/RecordingLogSink.h"
#include "fix/Settings.h"
#include "support/FullDisk.h"
#include "support/JsonFilePreferenceStore.h"
#include "support/MemoryPreferenceStore.h"
#include "support/ScopedEnv.h"
#include "support/TypedJson.h"
#include "words/CorrectionTally.h"
#include "words/FixStats.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QSignalSpy>
#include <QSize>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

using namespace mendra;

namespace {

struct BoolCase {
    const char* name;
    QVariant stored;
    bool expected;
};

} // namespace

TEST(PreferenceStore, BooleanReadingCoercesLikeThePreferenceSystem)
{
    // Numbers are true unless zero, so 0.5 and -3 count as true. Strings follow their beginning
    // rather than their value as a number: "007x" is true because a non-zero digit follows the
    // leading zeros, whatever comes after it, while "0" and "maybe" are false. An array is false
    // even if it holds "yes".
    const BoolCase cases[] = {
        {"absent", QVariant(), false},
        {"true", QVariant(true), true},
        {"false", QVariant(false), false},
        {"integer one", QVariant(1), true},
        {"integer zero", QVariant(0), false},
        {"negative integer", QVariant(-3), true},
        {"double", QVariant(0.5), true},
        {"string YES", QVariant(QStringLiteral("YES")), true},
        {"string true", QVariant(QStringLiteral("True")), true},
        {"string no", QVariant(QStringLiteral("no")), false},
        {"string 1", QVariant(QStringLiteral("1")), true},
        {"string 0", QVariant(QStringLiteral("0")), false},
        {"string 007x", QVariant(QStringLiteral("007x")), true},
        {"string garbage", QVariant(QStringLiteral("maybe")), false},
        {"array", QVariant(QStringList{QStringLiteral("yes")}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryPreferenceStore store;
        // An invalid QVariant marks the row where the key is never stored, so the read must cope
        // with an absent key.
        if (c.stored.isValid()) {
            ASSERT_TRUE(store.setObject(QStringLiteral("k"), c.stored));
        }
        EXPECT_EQ(store.boolValue(QStringLiteral("k")), c.expected);
    }
}

TEST(PreferenceStore, TypedReadsRefuseOtherKinds)
{
    MemoryPreferenceStore store;
    store.setObject(QStringLiteral("int"), 7);
    store.setObject(QStringLiteral("bool"), true);
    store.setObject(QStringLiteral("str"), QStringLiteral("7"));
    // One element of another kind makes stringArray refuse the whole list rather than return the
    // strings in it.
    store.setObject(QStringLiteral("mixed"), QVariantList{QStringLiteral("a"), 1});
    store.setStringArray(QStringLiteral("words"), {QStringLiteral("a"), QStringLiteral("b")});

    EXPECT_EQ(store.integer(QStringLiteral("int")), 7);
    EXPECT_FALSE(store.integer(QStringLiteral("bool")).has_value()) << "a Boolean is not an integer";
    EXPECT_FALSE(store.integer(QStringLiteral("str")).has_value());
    EXPECT_FALSE(store.boolean(QStringLiteral("int")).has_value());
    // number accepts a stored integer and widens it, whereas integer does not accept a Boolean or
    // a string of digits.
    EXPECT_EQ(store.number(QStringLiteral("int")), 7.0);
    EXPECT_FALSE(store.stringArray(QStringLiteral("mixed")).has_value());
    EXPECT_EQ(store.stringArray(QStringLiteral("words")), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_FALSE(store.string(QStringLiteral("absent")).has_value());
}

TEST(PreferenceStore, WholeNumbersReadAsSuchInAnyStoredForm)
{
    // 0x1p63 is 2^63, one more than the largest qint64, while -0x1p63 is exactly the smallest. The
    // range has to be tested before converting, since casting a double outside it to an integer is
    // undefined. Strings may carry a sign and surrounding white space, but only decimal digits
    // besides: "12.0", "0x1F" and "1e3" are refused.
    const struct {
        const char* name;
        QVariant stored;
        std::optional<qint64> expected;
    } cases[] = {
        {"absent", QVariant(), std::nullopt},
        {"an integer", QVariant(12LL), 12},
        {"a whole double", QVariant(12.0), 12},
        {"a negative whole double", QVariant(-3.0), -3},
        {"a double with a fraction", QVariant(12.5), std::nullopt},
        {"a double beyond the integers", QVariant(0x1p63), std::nullopt},
        {"the smallest integer as a double", QVariant(-0x1p63), std::numeric_limits<qint64>::min()},
        {"a string of digits", QVariant(QStringLiteral("12")), 12},
        {"with white space and a sign", QVariant(QStringLiteral(" -12 ")), -12},
        {"with a plus sign", QVariant(QStringLiteral("+7")), 7},
        {"a decimal string", QVariant(QStringLiteral("12.0")), std::nullopt},
        {"hexadecimal", QVariant(QStringLiteral("0x1F")), std::nullopt},
        {"an exponent", QVariant(QStringLiteral("1e3")), std::nullopt},
        {"a sign alone", QVariant(QStringLiteral("-")), std::nullopt},
        {"too many digits", QVariant(QStringLiteral("99999999999999999999")), std::nullopt},
        {"a word", QVariant(QStringLiteral("twelve")), std::nullopt},
        {"a Boolean", QVariant(true), std::nullopt},
        {"an array", QVariant(QVariantList{12LL}), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryPreferenceStore store;
        if (c.stored.isValid()) {
            ASSERT_TRUE(store.setObject(QStringLiteral("k"), c.stored));
        }
        EXPECT_EQ(store.wholeNumber(QStringLiteral("k")), c.expected);
    }
}

TEST(PreferenceStore, RefusesValuesWithoutAStoredForm)
{
    MemoryPreferenceStore store;
    // QSize has no JSON counterpart and neither has NaN. One such value nested in a map makes the
    // store refuse the map as a whole, and a refused write leaves the key absent instead of half
    // set.
    EXPECT_FALSE(store.setObject(QStringLiteral("k"), QVariant::fromValue(QSize(1, 2))));
    EXPECT_FALSE(store.setObject(QStringLiteral("k"), std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(store.setObject(QStringLiteral("k"), QVariantMap{{QStringLiteral("x"), QVariant::fromValue(QSize(0, 0))}}));
    EXPECT_FALSE(store.contains(QStringLiteral("k")));
}

TEST(PreferenceStore, ChangeSignalNamesTheKey)
{
    MemoryPreferenceStore store;
    QSignalSpy spy(&store, &PreferenceStore::changed);
    store.setBool(QStringLiteral("MendraPaused"), true);
    store.remove(QStringLiteral("MendraPaused"));
    store.remove(QStringLiteral("MendraPaused")); // nothing there: no signal
    // Asserted, not just expected, because at(0) below needs an element to read.
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("MendraPaused"));
}

// Gives each test a temporary folder and a log that can be inspected. The log is built from sink,
// so sink has to stay declared before it.
class JsonFileStoreTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    fakes::RecordingLogSink sink;
    Logger log{sink, LogCategory::app};
    // The mendra subfolder does not exist at first, so the store has to create it; a test that
    // writes the file by hand before any store has done so must make the folder itself.
    QString path() const { return dir.filePath(QStringLiteral("mendra/preferences.json")); }
};

TEST_F(JsonFileStoreTest, RoundTripKeepsEveryKind)
{
    {
        // The inner scope destroys the first store, so what the second one reads can only come
        // from the file.
        JsonFilePreferenceStore store(path(), log);
        store.setBool(QStringLiteral("bool"), false);
        store.setInteger(QStringLiteral("int"), 2);
        // This is 2^53 + 1. Passing through a double would turn it into 9007199254740992, so the
        // equality below proves that integers are kept as integers.
        store.setInteger(QStringLiteral("big"), 9007199254740993LL); // beyond a double's exact range
        store.setDouble(QStringLiteral("whole double"), 2.0);
        store.setDouble(QStringLiteral("double"), 0.1);
        store.setString(QStringLiteral("str"), QStringLiteral("naïve \"quoted\" \\ ✓ 𝔘"));
        store.setStringArray(QStringLiteral("empty"), {});
        store.setDictionary(QStringLiteral("dict"), {{QStringLiteral("a"), 1}, {QStringLiteral("b"), 1.5}});
    }
    JsonFilePreferenceStore again(path(), log);
    EXPECT_EQ(again.boolean(QStringLiteral("bool")), false);
    EXPECT_EQ(again.integer(QStringLiteral("int")), 2);
    EXPECT_EQ(again.integer(QStringLiteral("big")), 9007199254740993LL);
    EXPECT_FALSE(again.integer(QStringLiteral("whole double")).has_value()) << "2.0 must stay a double";
    EXPECT_EQ(again.number(QStringLiteral("whole double")), 2.0);
    EXPECT_EQ(again.number(QStringLiteral("double")), 0.1);
    EXPECT_EQ(again.string(QStringLiteral("str")), QStringLiteral("naïve \"quoted\" \\ ✓ 𝔘"));
    EXPECT_EQ(again.stringArray(QStringLiteral("empty")), QStringList());
    const auto dict = again.dictionary(QStringLiteral("dict"));
    ASSERT_TRUE(dict.has_value());
    // Kinds must survive inside containers too, not only at the top level.
    EXPECT_EQ(dict->value(QStringLiteral("a")).typeId(), QMetaType::LongLong);
    EXPECT_EQ(dict->value(QStringLiteral("b")).typeId(), QMetaType::Double);
    EXPECT_TRUE(sink.lines.empty());
}

TEST_F(JsonFileStoreTest, FileIsPrivateToTheUser)
{
    JsonFilePreferenceStore store(path(), log);
    store.setBool(QStringLiteral("MendraOnboarded"), true);
    const QFileInfo info(path());
    ASSERT_TRUE(info.exists());
    // Masks out the owner's bits and requires that nothing is left for group or others, to read or
    // to write.
    EXPECT_EQ(info.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup
                                    | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    EXPECT_TRUE(store.lastSaveSucceeded());
}

TEST_F(JsonFileStoreTest, UnparseableFileIsMovedAsideNeverOverwritten)
{
    QDir().mkpath(QFileInfo(path()).absolutePath());
    // Cut off in the middle of a word, like a write that was interrupted.
    const QByteArray broken = "{\"MendraOnboarded\": tru";
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(broken);
    }
    JsonFilePreferenceStore store(path(), log);
    EXPECT_TRUE(store.keys().isEmpty()) << "starts with defaults";
    ASSERT_FALSE(store.movedAsidePath().isEmpty());
    QFile aside(store.movedAsidePath());
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    // The bytes must be the original ones, so that the user can still recover something by hand.
    EXPECT_EQ(aside.readAll(), broken);
    EXPECT_TRUE(sink.contains(QStringLiteral("unreadable")));
    EXPECT_EQ(sink.lines.front().level, LogLevel::error);

    // The old path is free again after the move, so a later write makes a new file there that the
    // next store can read.
    store.setBool(QStringLiteral("MendraOnboarded"), true);
    JsonFilePreferenceStore again(path(), log);
    EXPECT_EQ(again.boolean(QStringLiteral("MendraOnboarded")), true);
}

// Two stores on one file stand for two processes: each has its own lock, memory and watcher.
class SharedFileTest : public JsonFileStoreTest {
protected:
    // Returns the first argument of each signal in the order of emission, so tests can check the
    // order as well as the number.
    static QStringList keysOf(const QSignalSpy& spy)
    {
        QStringList keys;
        for (const QList<QVariant>& signal : spy)
            keys.append(signal.at(0).toString());
        return keys;
    }
    // Reading fails into an empty array, which parse refuses, so an absent file shows up in the
    // tests as a failed has_value check.
    QByteArray fileBytes() const
    {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(SharedFileTest, AWriteKeepsWhatAnotherStoreWroteMeanwhile)
{
    JsonFilePreferenceStore mine(path(), log);
    JsonFilePreferenceStore theirs(path(), log);
    mine.setString(QStringLiteral("MendraLanguage"), QStringLiteral("en"));
    QSignalSpy spy(&theirs, &PreferenceStore::changed);
    // No event loop in between: the other store has not seen the change, its memory is stale.
    theirs.setBool(QStringLiteral("MendraPaused"), true);
    // Removing an absent key must neither signal nor disturb the other store's values, so it does
    // not appear in the list of signals below.
    theirs.remove(QStringLiteral("MendraLanguage.absent"));

    const auto onDisk = JsonFilePreferenceStore::parse(fileBytes());
    ASSERT_TRUE(onDisk.has_value());
    EXPECT_EQ(onDisk->value(QStringLiteral("MendraLanguage")), QStringLiteral("en"));
    EXPECT_EQ(onDisk->value(QStringLiteral("MendraPaused")), true);
    EXPECT_EQ(theirs.string(QStringLiteral("MendraLanguage")), QStringLiteral("en")) << "taken in by the write";
    // The order shows the steps of a write: values found in the file are taken in first and
    // signalled, then the store's own change is applied.
    EXPECT_EQ(keysOf(spy), (QStringList{QStringLiteral("MendraLanguage"), QStringLiteral("MendraPaused")}));
    EXPECT_TRUE(theirs.lastSaveSucceeded());
}

TEST_F(SharedFileTest, AnotherStoresWritesAreSignalledOnceEachAndOwnWritesOnce)
{
    JsonFilePreferenceStore mine(path(), log);
    JsonFilePreferenceStore theirs(path(), log);
    theirs.setInteger(QStringLiteral("MendraCount"), 2);
    theirs.setString(QStringLiteral("MendraGone"), QStringLiteral("x"));
    // Waits until the first two writes have been taken in, so that their signals do not end up in
    // the spy created next. MendraGone was written last, so MendraCount is in by then too.
    ASSERT_TRUE(QTest::qWaitFor([&] { return mine.contains(QStringLiteral("MendraGone")); }, 10000));

    QSignalSpy spy(&mine, &PreferenceStore::changed);
    mine.setBool(QStringLiteral("MendraOwn"), true);
    theirs.setDouble(QStringLiteral("MendraCount"), 2.0); // the same number, another kind
    theirs.remove(QStringLiteral("MendraGone"));
    theirs.setString(QStringLiteral("MendraSame"), QStringLiteral("kept"));
    // Writing the same value again must not produce a second signal; the sorted list below would
    // show MendraSame twice.
    theirs.setString(QStringLiteral("MendraSame"), QStringLiteral("kept"));
    // The last write seen is the end: a reload reads the whole file, so nothing earlier can still come.
    theirs.setBool(QStringLiteral("MendraEnd"), true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return mine.contains(QStringLiteral("MendraEnd")); }, 10000));

    QStringList keys = keysOf(spy);
    ASSERT_FALSE(keys.isEmpty());
    EXPECT_EQ(keys.takeFirst(), QStringLiteral("MendraOwn")) << "signalled at once, and only then";
    // The order in which one reload reports its keys is not under test, so the list is sorted
    // before comparing.
    keys.sort();
    EXPECT_EQ(keys, (QStringList{QStringLiteral("MendraCount"), QStringLiteral("MendraEnd"), QStringLiteral("MendraGone"),
                                 QStringLiteral("MendraSame")}));
    // The value went from integer 2 to double 2.0. This counts as a change even though the numbers
    // are equal, and the new kind must arrive.
    EXPECT_EQ(mine.object(QStringLiteral("MendraCount")).typeId(), QMetaType::Double);
    EXPECT_FALSE(mine.contains(QStringLiteral("MendraGone")));
    EXPECT_TRUE(sink.contains(QStringLiteral("preferences: changed by another process: MendraCount")));
}

TEST_F(SharedFileTest, AFileSpoiltWhileRunningIsMovedAsideAndTheValuesInMemoryStay)
{
    JsonFilePreferenceStore store(path(), log);
    store.setBool(QStringLiteral("MendraOnboarded"), true);
    QSignalSpy spy(&store, &PreferenceStore::changed);
    const QByteArray broken = "{\"MendraOnboarded\": tr";
    {
        QFile f(path()); // written in place, as an editor might
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(broken);
    }
    // Nothing is called on the store here: the watch on the file has to notice the damage while
    // the event loop runs.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !store.movedAsidePath().isEmpty(); }, 10000));

    QFile aside(store.movedAsidePath());
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), broken) << "never overwritten";
    EXPECT_EQ(store.boolean(QStringLiteral("MendraOnboarded")), true);
    const auto onDisk = JsonFilePreferenceStore::parse(fileBytes());
    ASSERT_TRUE(onDisk.has_value()) << "the values in memory are written to a new file";
    EXPECT_EQ(onDisk->value(QStringLiteral("MendraOnboarded")), true);
    // The values in memory did not change, so listeners must hear nothing although the file was
    // replaced.
    EXPECT_EQ(spy.count(), 0);
    EXPECT_TRUE(sink.contains(QStringLiteral("unreadable file moved to")));
}

TEST_F(SharedFileTest, AWriteOverAFileSpoiltMeanwhileKeepsItAside)
{
    JsonFilePreferenceStore store(path(), log);
    store.setString(QStringLiteral("MendraLanguage"), QStringLiteral("de"));
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("not json");
    }
    // No event loop has run since the file was spoilt, so the write itself has to find out, move
    // the file aside, and put its change together with what memory still holds.
    store.setBool(QStringLiteral("MendraPaused"), true); // before the watcher had a look

    ASSERT_FALSE(store.movedAsidePath().isEmpty());
    QFile aside(store.movedAsidePath());
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), QByteArray("not json"));
    const auto onDisk = JsonFilePreferenceStore::parse(fileBytes());
    ASSERT_TRUE(onDisk.has_value());
    // This value was only in the spoilt file and in memory, so its presence proves that memory was
    // written, not just the latest change.
    EXPECT_EQ(onDisk->value(QStringLiteral("MendraLanguage")), QStringLiteral("de"));
    EXPECT_EQ(onDisk->value(QStringLiteral("MendraPaused")), true);
}

// Writing fails (a full disk, a quota): a word added in Settings, then another change, must not undo the first.
// Both stay in memory, are written once writing works again, and the user is told once, with the folder named.
TEST_F(SharedFileTest, ChangesThatCannotBeWrittenStayAndAreWrittenWhenWritingWorksAgain)
{
    JsonFilePreferenceStore store(path(), log);
    store.setString(QStringLiteral("MendraLanguage"), QStringLiteral("en"));
    // Kept for comparison: a failed write must leave the file as it was, byte for byte.
    const QByteArray before = fileBytes();
    QSignalSpy told(&store, &PreferenceStore::saveProblemChanged);
    {
        const testsupport::FullDisk full;
        // Two sets and one removal while writing fails. Reads must reflect all three at once, from
        // memory.
        MendraSettings::setKeepWords({QStringLiteral("Corvane")}, store);
        store.setBool(QStringLiteral("MendraPaused"), true);
        store.remove(QStringLiteral("MendraLanguage"));

        EXPECT_EQ(store.stringArray(MendraSettings::keepWordsKey), QStringList{QStringLiteral("Corvane")});
        EXPECT_EQ(store.boolean(QStringLiteral("MendraPaused")), true);
        EXPECT_FALSE(store.contains(QStringLiteral("MendraLanguage")));
        EXPECT_EQ(fileBytes(), before) << "the file is as it was, whole";
        EXPECT_EQ(store.unsavedFolder(), QFileInfo(path()).absolutePath());
        // HOME is pointed at the temporary folder so that the path in the message shortens to
        // ~/mendra.
        const testsupport::ScopedEnv home("HOME", QFile::encodeName(dir.path()));
        EXPECT_EQ(MendraSettings::saveProblem(store),
                  QStringLiteral("Can't save your changes in ~/mendra. They are kept until it can be written."));
        EXPECT_FALSE(store.lastSaveSucceeded());
        EXPECT_EQ(told.count(), 1) << "told once, not at every change";
        EXPECT_EQ(sink.count(QStringLiteral("preferences: cannot write")), 1);
    }

    // Retried on its own.
    ASSERT_TRUE(QTest::qWaitFor([&] { return store.lastSaveSucceeded(); }, JsonFilePreferenceStore::retryMs + 5000));
    const auto onDisk = JsonFilePreferenceStore::parse(fileBytes());
    ASSERT_TRUE(onDisk.has_value()) << "the file is whole: " << fileBytes().toStdString();
    EXPECT_EQ(onDisk->value(MendraSettings::keepWordsKey).toStringList(), QStringList{QStringLiteral("Corvane")});
    EXPECT_EQ(onDisk->value(QStringLiteral("MendraPaused")), true);
    // The removal was owed to the file as much as the new values were. Keeping only changed values
    // would bring the key back.
    EXPECT_FALSE(onDisk->contains(QStringLiteral("MendraLanguage")));
    EXPECT_EQ(store.unsavedFolder(), std::nullopt);
    EXPECT_EQ(MendraSettings::saveProblem(store), std::nullopt);
    EXPECT_EQ(told.count(), 2) << "and told when it is over";
}

// Another process writes first once there is room again: what this one could not write stays over its values.
TEST_F(SharedFileTest, ChangesThatCannotBeWrittenStayOverAnotherProcesssWrite)
{
    JsonFilePreferenceStore store(path(), log);
    {
        const testsupport::FullDisk full;
        store.setStringArray(QStringLiteral("MendraKeepRemoved"), {QStringLiteral("teh")});
    }
    // Opened after writing works again, so this store's write succeeds while the first one still
    // has a change waiting.
    JsonFilePreferenceStore theirs(path(), log);
    theirs.setString(QStringLiteral("MendraLanguage"), QStringLiteral("nl"));
    // The reload takes in the other store's language, keeps the waiting list on top, and writes
    // the result. Both keys are then in memory and on disk, and nothing is owed any more.
    store.reload();
    EXPECT_EQ(store.string(QStringLiteral("MendraLanguage")), QStringLiteral("nl"));
    EXPECT_EQ(store.stringArray(QStringLiteral("MendraKeepRemoved")), QStringList{QStringLiteral("teh")});
    EXPECT_TRUE(store.lastSaveSucceeded());
    const auto onDisk = JsonFilePreferenceStore::parse(fileBytes());
    ASSERT_TRUE(onDisk.has_value());
    EXPECT_EQ(onDisk->value(QStringLiteral("MendraKeepRemoved")).toStringList(), QStringList{QStringLiteral("teh")});
    EXPECT_EQ(onDisk->value(QStringLiteral("MendraLanguage")), QStringLiteral("nl"));
}

TEST_F(SharedFileTest, ChangesThatCannotBeWrittenAreWrittenAtTheEnd)
{
    {
        JsonFilePreferenceStore store(path(), log);
        {
            const testsupport::FullDisk full;
            store.setStringArray(QStringLiteral("MendraKeepRemoved"), {QStringLiteral("teh")});
        }
        // Makes sure that the change is really still waiting; otherwise the destructor would have
        // nothing to prove.
        ASSERT_FALSE(store.lastSaveSucceeded());
    } // quitting before the retry
    // The value can only be there if the first store's destructor made a last attempt to write.
    JsonFilePreferenceStore again(path(), log);
    EXPECT_EQ(again.stringArray(QStringLiteral("MendraKeepRemoved")), QStringList{QStringLiteral("teh")});
}

// The file is found spoilt and moved aside while writing fails: all of memory is owed to the new file, not only
// the changes made since, and goes into it whole once writing works; memory never takes the emptier file.
TEST_F(SharedFileTest, AFileSpoiltWhileWritingFailsGetsAllOfMemoryOnceWritingWorks)
{
    struct Case {
        const char* name;
        bool changeMade; // or only found by the watch
    };
    // Both ways of meeting the spoilt file are covered, since a write and a reload each have to
    // record that all of memory is owed.
    const Case cases[] = {{"a change made over the spoilt file", true}, {"the spoilt file found by its watch", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder per case, so that files left by the first case cannot influence the second.
        QTemporaryDir here;
        const QString file = here.filePath(QStringLiteral("mendra/preferences.json"));
        JsonFilePreferenceStore store(file, log);
        // These three values are written before the damage. If only later changes were owed, they
        // would be missing from the new file.
        store.setString(QStringLiteral("MendraLanguage"), QStringLiteral("de"));
        MendraSettings::setKeepWords({QStringLiteral("Corvane")}, store);
        store.setInteger(QStringLiteral("MendraSetupStep"), 3);
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("not json");
        }
        {
            const testsupport::FullDisk full;
            // The reload makes no change of its own, yet the store must still count as unsaved,
            // because its file has been moved away.
            if (c.changeMade)
                store.setBool(QStringLiteral("MendraPaused"), true);
            else
                store.reload();
            ASSERT_FALSE(store.movedAsidePath().isEmpty());
            EXPECT_FALSE(store.lastSaveSucceeded()) << "memory is not in any file";
            EXPECT_TRUE(store.unsavedFolder().has_value());
        }
        // Writing works again here, and flush forces the attempt without waiting for the retry
        // timer.
        store.flush();

        EXPECT_TRUE(store.lastSaveSucceeded());
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const auto onDisk = JsonFilePreferenceStore::parse(f.readAll());
        ASSERT_TRUE(onDisk.has_value());
        EXPECT_EQ(onDisk->value(QStringLiteral("MendraLanguage")), QStringLiteral("de"));
        EXPECT_EQ(onDisk->value(MendraSettings::keepWordsKey).toStringList(), QStringList{QStringLiteral("Corvane")});
        EXPECT_EQ(onDisk->value(QStringLiteral("MendraSetupStep")), 3);
        // The key is on disk exactly when the case set it, so nothing extra has slipped in.
        EXPECT_EQ(onDisk->contains(QStringLiteral("MendraPaused")), c.changeMade);
        // Memory is checked as well as the file: taking the new, emptier file as the truth would
        // have dropped these values.
        EXPECT_EQ(store.string(QStringLiteral("MendraLanguage")), QStringLiteral("de"));
        EXPECT_EQ(store.stringArray(MendraSettings::keepWordsKey), QStringList{QStringLiteral("Corvane")});
        EXPECT_EQ(store.integer(QStringLiteral("MendraSetupStep")), 3);
    }
}

// While writing fails, the next attempt waits for the retry timer: an attempt (a temporary file made and removed
// in the watched folder) must not wake the watch into another attempt, over and over.
TEST_F(SharedFileTest, AWriteThatFailsIsTriedAgainOnTheTimerAlone)
{
    JsonFilePreferenceStore store(path(), log);
    store.setString(QStringLiteral("MendraLanguage"), QStringLiteral("en"));
    // A second watcher on the same folder sees what the store's own watch would see. It is created
    // after the first write because the folder has to exist to be watched.
    QFileSystemWatcher folder({QFileInfo(path()).absolutePath()});
    QSignalSpy touched(&folder, &QFileSystemWatcher::directoryChanged);
    {
        const testsupport::FullDisk full;
        store.setBool(QStringLiteral("MendraPaused"), true);
        ASSERT_FALSE(store.lastSaveSucceeded());
        // The first attempt's own traces pass, and the store's look at them.
        QTest::qWait(JsonFilePreferenceStore::settleMs * 3);
        // Starts counting only after the first attempt has settled. The two waits together must
        // stay shorter than retryMs, counted from the failed write above, or a regular retry would
        // fall into the counted time.
        touched.clear();
        QTest::qWait(JsonFilePreferenceStore::retryMs / 2);
        EXPECT_EQ(touched.count(), 0) << "no attempt before the retry is due";
        // Still the one line from the first failure, so no silent round of further attempts was
        // logged either.
        EXPECT_EQ(sink.count(QStringLiteral("preferences: cannot write")), 1);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return store.lastSaveSucceeded(); }, JsonFilePreferenceStore::retryMs + 5000));
    const auto onDisk = JsonFilePreferenceStore::parse(fileBytes());
    ASSERT_TRUE(onDisk.has_value());
    EXPECT_EQ(onDisk->value(QStringLiteral("MendraPaused")), true);
}

// A problem that lasts is said once, however many attempts meet it, and said again when it comes back after
// writing worked.
TEST_F(SharedFileTest, EachProblemIsSaidOnceUntilItChanges)
{
    struct Case {
        const char* name;
        bool folderInPlace; // a folder where the file should be: it cannot be read, by anyone
        bool fullDisk;
        const char* said;
    };
    const Case cases[] = {
        {"the file cannot be read", true, false, "cannot be read"},
        {"the file cannot be written", false, true, "preferences: cannot write"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir here;
        const QString file = here.filePath(QStringLiteral("mendra/preferences.json"));
        // A log of its own for each case, so that the counts start from zero.
        fakes::RecordingLogSink lines;
        const Logger caseLog(lines, LogCategory::app);
        JsonFilePreferenceStore store(file, caseLog);
        store.setString(QStringLiteral("MendraLanguage"), QStringLiteral("en"));
        const auto attempts = [&] {
            // Optional, so that the disk is full only in the case that asks for it; it is released
            // when the lambda returns, after which writing works again.
            std::optional<testsupport::FullDisk> full;
            if (c.fullDisk)
                full.emplace();
            if (c.folderInPlace) {
                // Puts a folder in the file's place. Unlike removed permissions, this also stops a
                // user who may read everything.
                QFile::remove(file);
                QDir().mkpath(file);
            }
            // Three rounds of set, flush and reload give the problem nine chances to be logged, of
            // which one may be used.
            for (int i = 0; i < 3; ++i) {
                store.setInteger(QStringLiteral("MendraRound"), i);
                store.flush();
                store.reload();
            }
        };
        attempts();
        // Counts every line of the store, and the next check counts the expected one: together
        // they rule out a second message with other wording.
        EXPECT_EQ(lines.count(QStringLiteral("preferences:")), 1) << lines.count(QString::fromUtf8(c.said));
        EXPECT_EQ(lines.count(QString::fromUtf8(c.said)), 1);

        if (c.folderInPlace)
            QDir(file).removeRecursively();
        // The values waiting in memory go out now that the obstacle is gone. This success is what
        // allows the message to be said once more.
        store.flush();
        ASSERT_TRUE(store.lastSaveSucceeded());
        attempts();
        EXPECT_EQ(lines.count(QString::fromUtf8(c.said)), 2) << "said again once it came back";
    }
}

TEST_F(SharedFileTest, QuittingWhileWritesFailNamesTheChangesLost)
{
    // Held by pointer so that the store can be destroyed while the disk is still full.
    auto store = std::make_unique<JsonFilePreferenceStore>(path(), log);
    store->setString(QStringLiteral("MendraLanguage"), QStringLiteral("en"));
    {
        const testsupport::FullDisk full;
        store->setStringArray(QStringLiteral("MendraKeepRemoved"), {QStringLiteral("teh")});
        store->setBool(QStringLiteral("MendraPaused"), true);
        store.reset(); // quitting before writing works again
    }
    // Looks through the whole log: a key that reached the file must not be named among the lost
    // ones.
    EXPECT_FALSE(sink.contains(QStringLiteral("MendraLanguage"))) << "it was written";
    EXPECT_TRUE(sink.contains(QStringLiteral("lost: MendraKeepRemoved, MendraPaused")));
}

// A change kept while writing failed gives way to a value another process wrote after it; a count adds this
// process's increase to the other's count instead.
TEST_F(SharedFileTest, AKeptChangeNeverUndoesANewerValueOfAnotherProcess)
{
    // A fixed clock puts all the records on the same day for both stores, whatever time the test
    // runs.
    const auto noon = [] { return QDateTime(QDate(2026, 3, 4), QTime(12, 0), QTimeZone::utc()); };
    const QList<WordChange> teh{{QStringLiteral("teh"), QStringLiteral("the")}};
    const QList<WordChange> adn{{QStringLiteral("adn"), QStringLiteral("and")}};
    JsonFilePreferenceStore mine(path(), log);
    FixStats myStats(mine, IsoCalendar{QTimeZone::utc()}, noon);
    CorrectionTally myTally(mine);
    mine.setString(QStringLiteral("MendraLanguage"), QStringLiteral("en"));
    // The common starting point in the file: one fix with 5 words and 1 correction, and one "teh".
    myStats.record(5, 1);
    myTally.record(teh);
    {
        const testsupport::FullDisk full;
        mine.setString(QStringLiteral("MendraLanguage"), QStringLiteral("de"));
        // The same again while writing fails, so this store owes an increase of one fix, 5 words
        // and 1 correction, not a new total.
        myStats.record(5, 1);
        myTally.record(teh);
        ASSERT_FALSE(mine.lastSaveSucceeded());
    }
    {
        // Starts from the file's counts, without those waiting in the first store, and adds to
        // them.
        JsonFilePreferenceStore theirs(path(), log);
        FixStats theirStats(theirs, IsoCalendar{QTimeZone::utc()}, noon);
        theirStats.record(7, 0);
        CorrectionTally(theirs).record(teh + adn);
        theirs.setString(QStringLiteral("MendraLanguage"), QStringLiteral("fr"));
    }
    mine.flush();

    ASSERT_TRUE(mine.lastSaveSucceeded());
    JsonFilePreferenceStore after(path(), log);
    // Checks the merged store and a fresh one, so that memory and file must agree.
    for (PreferenceStore* store : {static_cast<PreferenceStore*>(&mine), static_cast<PreferenceStore*>(&after)}) {
        EXPECT_EQ(store->string(QStringLiteral("MendraLanguage")), QStringLiteral("fr")) << "the newer value";
        const WeekStats all = FixStats(*store, IsoCalendar{QTimeZone::utc()}, noon).allTime();
        // Starting point, kept increase and the other store's record add up: 1 + 1 + 1 fixes, 5 +
        // 5 + 7 words, 1 + 1 + 0 corrections. Letting one total replace the other would give 10 or
        // 12 words instead of 17.
        EXPECT_EQ(all.fixes, 3);
        EXPECT_EQ(all.words, 17);
        EXPECT_EQ(all.corrections, 2);
        const std::vector<CorrectionCount> common = CorrectionTally(*store).mostCommon(6);
        ASSERT_EQ(common.size(), 2u);
        // "teh" was recorded once at the start, once while writing failed and once by the other
        // store; the higher count comes first.
        EXPECT_EQ(common[0].line(), QStringLiteral("teh \u2192 the \u00D73"));
        EXPECT_EQ(common[1].line(), QStringLiteral("adn \u2192 and \u00D71"));
    }
}

TEST_F(JsonFileStoreTest, NonObjectTopLevelCountsAsUnreadable)
{
    // A list is valid JSON but has no keys to read preferences from, so it is refused like broken
    // text. An empty object is a valid, empty set of preferences.
    EXPECT_FALSE(JsonFilePreferenceStore::parse("[1, 2]").has_value());
    EXPECT_FALSE(JsonFilePreferenceStore::parse("").has_value());
    EXPECT_TRUE(JsonFilePreferenceStore::parse("{}").has_value());
}

TEST_F(JsonFileStoreTest, NullsAreAbsent)
{
    const auto parsed = JsonFilePreferenceStore::parse(R"({"a": null, "b": [1, null, "x"]})");
    ASSERT_TRUE(parsed.has_value());
    EXPECT_FALSE(parsed->contains(QStringLiteral("a")));
    // A null inside a list is dropped too, not kept as an empty value, so the elements after it
    // move up: three become two.
    EXPECT_EQ(parsed->value(QStringLiteral("b")).toList().size(), 2);
}

// Lenient forms must fail, because a file the parser accepts in part could be written back without
// the rest. Text after the closing brace is refused, and so is 1e400, which overflows a double;
// white space around tokens is allowed.
TEST(TypedJson, ParsesStrictJsonOnly)
{
    struct Case {
        const char* text;
        bool ok;
    };
    const Case cases[] = {
        {R"({"a": 1})", true},
        {R"({"a": 1,})", false},         // trailing comma
        {R"({"a": 01})", false},         // leading zero
        {R"({"a": 1.})", false},
        {R"({"a": .5})", false},
        {R"({"a": "tab	in"})", false}, // raw control character
        {R"({"a": "\x"})", false},
        {R"({"a": 1} x)", false},
        {R"({'a': 1})", false},
        {R"({"a": 1e400})", false},      // not finite
        {"  {\"a\" : [ true , false , null ] }  ", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TypedJson::parse(c.text).has_value(), c.ok);
    }
    // The brackets are balanced, so only a limit on depth can refuse this text.
    std::string deep(200, '[');
    deep += std::string(200, ']');
    EXPECT_FALSE(TypedJson::parse(QByteArray::fromStdString(deep)).has_value()) << "nesting is bounded";
}

TEST(TypedJson, EscapesDecodeToUtf16)
{
    const auto v = TypedJson::parse(R"(["\u00e9\ud835\udd18\n\"", "é𝔘"])");
    ASSERT_TRUE(v.has_value());
    const QVariantList list = v->toList();
    EXPECT_EQ(list.at(0).toString(), QString::fromUtf8("é𝔘\n\""));
    EXPECT_EQ(list.at(1).toString(), QString::fromUtf8("é𝔘"));
}

TEST(TypedJson, NumbersKeepTheirKind)
{
    // The notation decides the kind, not the value: a point or an exponent makes a double, so 1e2
    // is one although it is whole, while -0 is an integer. 9223372036854775807 is the largest
    // qint64.
    const auto v = TypedJson::parse(R"([2, 2.0, -0, 1e2, 9223372036854775807, 9223372036854775808])");
    ASSERT_TRUE(v.has_value());
    const QVariantList l = v->toList();
    EXPECT_EQ(l[0].typeId(), QMetaType::LongLong);
    EXPECT_EQ(l[1].typeId(), QMetaType::Double);
    EXPECT_EQ(l[2].typeId(), QMetaType::LongLong);
    EXPECT_EQ(l[3].typeId(), QMetaType::Double);
    EXPECT_EQ(l[4].toLongLong(), std::numeric_limits<qint64>::max());
    EXPECT_EQ(l[5].typeId(), QMetaType::Double) << "past 64 bits it can only be a double";
    // The ".0" has to be written, or the next parse would read the number back as an integer.
    EXPECT_EQ(TypedJson::write(QVariant(2.0)), QByteArray("2.0"));
}
