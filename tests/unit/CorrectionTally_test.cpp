/*
 * Checks how word corrections are counted, kept in the preference store and ranked. record() adds
 * changes to a dictionary under one preference key, mostCommon() reads it back in order, and
 * clear() drops it along with its backups. A stored value that cannot be read as a tally is moved
 * to a numbered backup key by the next record() that has something to count. Each fixture test
 * starts with an empty in-memory store, which the tests also fill and read directly to see the
 * stored form.
 */
#include "support/MemoryPreferenceStore.h"
#include "support/QtPrinters.h"
#include "words/CorrectionTally.h"

#include <gtest/gtest.h>

using namespace mendra;

namespace {

// Separates the two halves of a stored key, so neither half may contain it.
const QChar us(0x1F);

QString pairKey(const QString& original, const QString& fixed)
{
    return original + us + fixed;
}

WordChange change(const char* original, const char* fixed)
{
    return {QString::fromUtf8(original), QString::fromUtf8(fixed)};
}

// The tally works on defaults by reference, so defaults has to be declared first: members are
// built in that order and destroyed in reverse.
class CorrectionTallyTest : public ::testing::Test {
protected:
    QVariantMap stored() const { return defaults.dictionary(CorrectionTally::key).value_or(QVariantMap{}); }

    MemoryPreferenceStore defaults;
    CorrectionTally tally{defaults};
};

} // namespace

// Repeats count within one call as well as across calls: teh appears twice in the first and once
// in the second, which makes 3.
TEST_F(CorrectionTallyTest, RecordCountsEachListedChange)
{
    tally.record({change("teh", "the"), change("recieve", "receive"), change("teh", "the")});
    tally.record({change("teh", "the")});
    const QVariantMap expected{{pairKey("teh", "the"), 3LL}, {pairKey("recieve", "receive"), 1LL}};
    EXPECT_EQ(stored(), expected);
    EXPECT_EQ(tally.mostCommon(6),
              (std::vector<CorrectionCount>{{"teh", "the", 3}, {"recieve", "receive", 1}}));
    EXPECT_EQ(tally.mostCommon(1).front().line(), QString::fromUtf8("teh \u2192 the \u00D73"));
}

// The composed é and e with a combining accent are the same text in Unicode, so both calls must
// raise one key to 2 instead of making two keys.
TEST_F(CorrectionTallyTest, CanonicallyEquivalentPairsAreOne)
{
    tally.record({change("cafe", "caf\u00E9")});
    tally.record({change("cafe", "cafe\u0301")});
    EXPECT_EQ(stored().size(), 1);
    EXPECT_EQ(tally.mostCommon(6).front().count, 2);
}

// The unreadable string serves as a tripwire: a record() that found anything to count would move
// it to a backup key. Left out are a change to the same text, an empty half, a half with the
// separator in it, and two spellings that are canonically equivalent.
TEST_F(CorrectionTallyTest, UncountableChangesReadAndWriteNothing)
{
    defaults.setString(CorrectionTally::key, QStringLiteral("not a tally"));
    tally.record({});
    // The literal is split because \x takes in every hex digit that follows, and b is one.
    tally.record({change("the", "the"), change("", "a"), change("a", ""), change("a\x1f" "b", "c"),
                  change("caf\u00E9", "cafe\u0301")});
    EXPECT_EQ(defaults.string(CorrectionTally::key), QStringLiteral("not a tally"));
    EXPECT_EQ(defaults.keys(), QStringList{CorrectionTally::key});
}

// Slot 0 is already taken by another value, which must survive, so the garbage goes to slot 1.
// Reading alone moves nothing; the tally stays unreadable until a change is recorded.
TEST_F(CorrectionTallyTest, AnUnreadableTallyIsMovedToTheFirstFreeBackup)
{
    defaults.setString(CorrectionTally::key, QStringLiteral("garbage"));
    defaults.setInteger(CorrectionTally::backupKey(0), 7);
    EXPECT_TRUE(tally.isUnreadable());
    EXPECT_TRUE(tally.mostCommon(6).empty());

    tally.record({change("teh", "the")});
    EXPECT_FALSE(tally.isUnreadable());
    EXPECT_EQ(defaults.integer(CorrectionTally::backupKey(0)), 7);
    EXPECT_EQ(defaults.string(CorrectionTally::backupKey(1)), QStringLiteral("garbage"));
    EXPECT_EQ(stored(), (QVariantMap{{pairKey("teh", "the"), 1LL}}));
    EXPECT_EQ(CorrectionTally::backupKey(12), QStringLiteral("MendraCorrections.unreadable.12"));
}

// One bad entry makes the whole tally unreadable, even beside a good one, since dropping just that
// entry would lose data unnoticed.
TEST_F(CorrectionTallyTest, WhatMakesAStoredTallyUnreadable)
{
    struct Row {
        const char* name;
        QVariant stored;
        bool unreadable;
    };
    const QString good = pairKey("a", "b");
    const Row rows[] = {
        {"absent", QVariant(), false},
        {"empty dictionary", QVariantMap{}, false},
        {"good", QVariantMap{{good, 2LL}}, false},
        {"a string", QStringLiteral("x"), true},
        {"an array", QVariantList{good}, true},
        {"a count of 0", QVariantMap{{good, 2LL}, {pairKey("c", "d"), 0LL}}, true},
        {"a negative count", QVariantMap{{good, -1LL}}, true},
        {"a fractional count", QVariantMap{{good, 1.5}}, true},
        {"a string that is no whole number", QVariantMap{{good, QStringLiteral("2.5")}}, true},
        // Hand-edited counts that are whole all the same.
        {"a whole count stored as a double", QVariantMap{{good, 2.0}}, false},
        {"a whole count stored as a string", QVariantMap{{good, QStringLiteral("2")}}, false},
        {"a key without separator", QVariantMap{{good, 2LL}, {QStringLiteral("ab"), 1LL}}, true},
        {"two separators", QVariantMap{{pairKey("a", pairKey("b", "c")), 1LL}}, true},
        {"empty original", QVariantMap{{pairKey("", "b"), 1LL}}, true},
        {"empty fixed", QVariantMap{{pairKey("a", ""), 1LL}}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh store for each row keeps slot 0 free, where the backup is looked for below.
        MemoryPreferenceStore store;
        // An invalid QVariant stands for a key that was never set, so nothing is written for that
        // row.
        if (row.stored.isValid()) {
            ASSERT_TRUE(store.setObject(CorrectionTally::key, row.stored));
        }
        CorrectionTally t(store);
        EXPECT_EQ(t.isUnreadable(), row.unreadable);
        if (row.unreadable) {
            EXPECT_TRUE(t.mostCommon(6).empty());
            t.record({change("x", "y")});
            EXPECT_EQ(store.object(CorrectionTally::backupKey(0)), row.stored) << "moved as it was";
        }
    }
}

// The text "2" goes on to 3 when teh is recorded again, and the 4.0 is taken as 4. Neither is
// treated as damage, so no backup appears.
TEST_F(CorrectionTallyTest, AWholeCountStoredInAnotherFormCountsOn)
{
    defaults.setDictionary(CorrectionTally::key, {{pairKey("teh", "the"), QStringLiteral("2")}, {pairKey("a", "b"), 4.0}});
    EXPECT_EQ(tally.mostCommon(6), (std::vector<CorrectionCount>{{"a", "b", 4}, {"teh", "the", 2}}));
    tally.record({change("teh", "the")});
    EXPECT_EQ(stored(), (QVariantMap{{pairKey("teh", "the"), 3LL}, {pairKey("a", "b"), 4LL}}));
    EXPECT_FALSE(defaults.contains(CorrectionTally::backupKey(0)));
}

// A key needs exactly one separator with text on both sides. The separator alone fails because
// both halves are empty; a space inside a half is fine.
TEST(CorrectionTallyPair, SplitsWellFormedKeysOnly)
{
    EXPECT_EQ(CorrectionTally::pair(pairKey("teh", "the")), (std::pair{QStringLiteral("teh"), QStringLiteral("the")}));
    EXPECT_EQ(CorrectionTally::pair(pairKey("a", "b c")), (std::pair{QStringLiteral("a"), QStringLiteral("b c")}));
    for (const QString& bad : {QStringLiteral("teh"), pairKey("", "the"), pairKey("teh", ""), QString(us),
                               pairKey("a", pairKey("b", "c")), QString()})
        EXPECT_EQ(CorrectionTally::pair(bad), std::nullopt) << qPrintable(bad);
}

// When the tally grows past its cap, the entry with the lowest count goes, and among equal counts
// the one whose key sorts last.
TEST_F(CorrectionTallyTest, OverTheCapTheLowestCountsWhoseKeysSortLastGo)
{
    // Padding to three digits makes text order match number order. The fixed names w299 and w298
    // used below are the last keys only while cap is 300.
    const auto word = [](int i) { return QStringLiteral("w%1").arg(i, 3, 10, QChar(u'0')); };
    QVariantMap full;
    for (int i = 0; i < CorrectionTally::cap; ++i)
        full.insert(pairKey(word(i), QStringLiteral("x")), 1LL);
    defaults.setDictionary(CorrectionTally::key, full);

    // A new pair that sorts last is itself the one removed.
    tally.record({change("zz", "x")});
    EXPECT_EQ(stored(), full);

    // One that sorts first stays; the last key of count 1 goes.
    tally.record({change("a", "x")});
    EXPECT_EQ(stored().size(), CorrectionTally::cap);
    EXPECT_TRUE(stored().contains(pairKey("a", "x")));
    EXPECT_FALSE(stored().contains(pairKey(word(299), "x")));

    // A pair whose count rose to 2 survives however late its key sorts.
    tally.record({change("zz", "x"), change("zz", "x")});
    EXPECT_EQ(stored().value(pairKey("zz", "x")).toLongLong(), 2);
    EXPECT_FALSE(stored().contains(pairKey(word(298), "x")));

    // Keys sort by code point: U+10000 after U+FFFD, although its UTF-16 units come first.
    full.remove(pairKey(word(299), "x"));
    // With w299 taken out there are 299 entries, so two new ones make 301 and exactly one must go.
    defaults.setDictionary(CorrectionTally::key, full);
    tally.record({change("\U00010000", "x"), change("\uFFFD", "x")});
    EXPECT_TRUE(stored().contains(pairKey("\uFFFD", "x")));
    EXPECT_FALSE(stored().contains(pairKey("\U00010000", "x")));
    EXPECT_EQ(stored().size(), CorrectionTally::cap);
}

// Highest count first, then the original and then the fixed text, both by code point. A limit
// above the number of entries returns them all, and zero or less returns none.
TEST_F(CorrectionTallyTest, MostCommonOrder)
{
    defaults.setDictionary(CorrectionTally::key, {{pairKey("c", "d"), 2LL},
                                                  {pairKey("e", "f"), 5LL},
                                                  {pairKey("a", "z"), 2LL},
                                                  {pairKey("a", "b"), 2LL},
                                                  {pairKey("\U0001F600", "x"), 2LL},
                                                  {pairKey("\uFB01", "x"), 2LL}});
    const std::vector<CorrectionCount> expected = {
        {"e", "f", 5}, {"a", "b", 2}, {"a", "z", 2}, {"c", "d", 2}, {"\uFB01", "x", 2}, {"\U0001F600", "x", 2}};
    EXPECT_EQ(tally.mostCommon(6), expected);
    EXPECT_EQ(tally.mostCommon(100), expected);
    EXPECT_EQ(tally.mostCommon(2), (std::vector<CorrectionCount>(expected.begin(), expected.begin() + 2)));
    EXPECT_TRUE(tally.mostCommon(0).empty());
    EXPECT_TRUE(tally.mostCommon(-1).empty());
}

// The backups leave a gap between 1 and 7, so clear() cannot stop at the first free number.
// MendraCorrectionsShown begins with the same letters as the tally's key and must still survive.
TEST_F(CorrectionTallyTest, ClearRemovesTheTallyAndEveryBackupOnly)
{
    defaults.setDictionary(CorrectionTally::key, {{pairKey("a", "b"), 1LL}});
    for (int n : {0, 1, 7})
        defaults.setString(CorrectionTally::backupKey(n), QStringLiteral("old"));
    defaults.setBool(QStringLiteral("MendraCorrectionsShown"), true);
    defaults.setInteger(QStringLiteral("MendraStats.all.fixes"), 3);
    tally.clear();
    QStringList left = defaults.keys();
    left.sort();
    EXPECT_EQ(left, (QStringList{QStringLiteral("MendraCorrectionsShown"), QStringLiteral("MendraStats.all.fixes")}));
}
