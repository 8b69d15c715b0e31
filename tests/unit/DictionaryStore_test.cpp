/*
 * Checks the user's dictionary and the lists around it, all kept in one preference store. A word
 * enters through add() or by being put back twice, which countCandidate() counts; it leaves
 * through remove(), which also puts it on a removed list that bars it from being learned again.
 * Words learned by counting are listed as recent too. The tests write some keys directly to set up
 * a state, then compare the stored values and the return values.
 */
#include "fix/Settings.h"
#include "support/MemoryPreferenceStore.h"
#include "support/QtPrinters.h"
#include "words/DictionaryStore.h"

#include <gtest/gtest.h>

using namespace mendra;
using AddResult = DictionaryStore::AddResult;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// The store holds no copy the tests rely on: they change defaults behind its back and expect the
// next call to see it.
class DictionaryStoreTest : public ::testing::Test {
protected:
    // The "(absent)" marker keeps a missing key, or one of another type, apart from a stored empty
    // list. The two readers below that fall back to an empty value cannot tell these apart.
    QStringList words() const { return defaults.stringArray(MendraSettings::keepWordsKey).value_or(QStringList{"(absent)"}); }
    QStringList removedList() const { return defaults.stringArray(DictionaryStore::removedKey).value_or(QStringList{"(absent)"}); }
    QVariantMap candidateMap() const { return defaults.dictionary(DictionaryStore::candidatesKey).value_or(QVariantMap{}); }
    QStringList recent() const { return defaults.stringArray(DictionaryStore::recentLearnedKey).value_or(QStringList{}); }

    // Counts every change the store makes.
    int writes() const { return changes; }

    // The signal comes from defaults, so a test's own setup writes count too. Tests that judge
    // writes after such a setup put changes back to 0 first.
    DictionaryStoreTest()
    {
        QObject::connect(&defaults, &PreferenceStore::changed, [this] { ++changes; });
    }

    MemoryPreferenceStore defaults;
    DictionaryStore store{defaults};
    int changes = 0;
};

} // namespace

// Case makes a different word, so word and Word both stay. Composed and decomposed é do not, and
// the spelling added first is the one kept.
TEST_F(DictionaryStoreTest, AddTrimsAndKeepsCase)
{
    EXPECT_EQ(store.add(u("  word \n")), AddResult::added);
    EXPECT_EQ(words(), QStringList{u("word")});
    EXPECT_EQ(store.add(u("word")), AddResult::alreadyThere);
    EXPECT_EQ(store.add(u("Word")), AddResult::added);
    EXPECT_EQ(store.add(u("caf\u00E9")), AddResult::added);
    EXPECT_EQ(store.add(u("cafe\u0301")), AddResult::alreadyThere);
    EXPECT_EQ(store.entries(), (QStringList{u("word"), u("Word"), u("caf\u00E9")}));
}

// Refused are blanks, punctuation alone and an overlong word. countCandidate() applies the same
// rule, so such a word never becomes a candidate.
TEST_F(DictionaryStoreTest, InvalidWordsAreRefusedWithoutAWrite)
{
    for (const char* bad : {"", "   ", "---", "!?", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(store.add(u(bad)), AddResult::invalid);
        EXPECT_FALSE(store.countCandidate(u(bad)));
    }
    EXPECT_EQ(writes(), 0);
}

// The 999 words plus one reach the limit of 1000. A word already present is reported as such even
// then, so the duplicate check has to come before the check for room.
TEST_F(DictionaryStoreTest, AThousandWordsFillTheDictionary)
{
    QStringList list;
    for (int i = 0; i < 999; ++i)
        list.append(QStringLiteral("w%1").arg(i));
    MendraSettings::setKeepWords(list, defaults);
    EXPECT_EQ(store.add(u("one")), AddResult::added);
    changes = 0;
    EXPECT_EQ(store.add(u("two")), AddResult::full);
    EXPECT_EQ(store.add(u("one")), AddResult::alreadyThere);
    EXPECT_EQ(writes(), 0);
    EXPECT_EQ(words().size(), 1000);
}

// Adding by hand overrides an earlier removal and also ends the word's candidacy, while the
// entries for other words stay as they were.
TEST_F(DictionaryStoreTest, AddingARemovedWordTakesItOffTheRemovedList)
{
    defaults.setStringArray(DictionaryStore::removedKey, {u("alpha"), u("beta")});
    defaults.setDictionary(DictionaryStore::candidatesKey, {{u("beta"), 1LL}, {u("gamma"), 1LL}});
    EXPECT_EQ(store.add(u("beta")), AddResult::added);
    EXPECT_EQ(removedList(), QStringList{u("alpha")});
    EXPECT_EQ(candidateMap(), (QVariantMap{{u("gamma"), 1LL}}));

    // A word that was not removed leaves that list unwritten.
    defaults.remove(DictionaryStore::removedKey);
    EXPECT_EQ(store.add(u("delta")), AddResult::added);
    EXPECT_FALSE(defaults.contains(DictionaryStore::removedKey));
}

TEST_F(DictionaryStoreTest, RemoveRecordsTheWordEvenWhenItWasNotThere)
{
    MendraSettings::setKeepWords({u("teh"), u("zed"), u("alpha")}, defaults);
    // zed appears twice so that the test shows remove() taking out every copy, not just the first.
    defaults.setStringArray(DictionaryStore::recentLearnedKey, {u("zed"), u("teh"), u("zed")});
    defaults.setDictionary(DictionaryStore::candidatesKey, {{u("ghost"), 1LL}});

    store.remove(u("zed"));
    // ghost was only a candidate. It still goes on the removed list, and its count is dropped, so
    // a later put-back cannot teach it.
    store.remove(u("ghost"));
    EXPECT_EQ(words(), (QStringList{u("teh"), u("alpha")}));
    EXPECT_EQ(removedList(), (QStringList{u("ghost"), u("zed")}));
    EXPECT_EQ(recent(), QStringList{u("teh")});
    EXPECT_EQ(candidateMap(), QVariantMap{});
    EXPECT_TRUE(store.wasRemoved(u("ghost")));
    EXPECT_FALSE(store.wasRemoved(u("teh")));

    // Untrimmed, and never learned again.
    store.remove(u(" alpha"));
    EXPECT_EQ(words(), (QStringList{u("teh"), u("alpha")}));
    EXPECT_FALSE(store.countCandidate(u("ghost")));
    EXPECT_EQ(store.candidateCount(u("ghost")), std::nullopt);
}

// Six removals leave five entries, because the two spellings of café are one word. The list is
// kept sorted whatever the order of the calls.
TEST_F(DictionaryStoreTest, RemovedWordsAreAnOrderedSet)
{
    store.remove(u("\U0001F600x"));
    store.remove(u("\uFB01x"));
    store.remove(u("beta"));
    store.remove(u("Beta"));
    store.remove(u("caf\u00E9"));
    store.remove(u("cafe\u0301"));
    // Code-point order: U+FB01 before U+1F600, although its UTF-16 unit is larger.
    EXPECT_EQ(removedList(), (QStringList{u("Beta"), u("beta"), u("caf\u00E9"), u("\uFB01x"), u("\U0001F600x")}));
}

// The first put-back only stores a count of 1 and returns false. The second adds the word, lists
// it as recent, drops the count and returns true.
TEST_F(DictionaryStoreTest, TheSecondPutBackLearnsTheWord)
{
    EXPECT_FALSE(store.countCandidate(u("teh")));
    EXPECT_EQ(candidateMap(), (QVariantMap{{u("teh"), 1LL}}));
    EXPECT_EQ(store.candidateCount(u("teh")), 1);

    EXPECT_TRUE(store.countCandidate(u("teh")));
    EXPECT_EQ(words(), QStringList{u("teh")});
    EXPECT_EQ(recent(), QStringList{u("teh")});
    EXPECT_EQ(candidateMap(), QVariantMap{});
    EXPECT_EQ(store.candidateCount(u("teh")), std::nullopt);
    EXPECT_EQ(store.recentlyLearned(), QStringList{u("teh")});

    // In the dictionary now: counting again writes nothing.
    changes = 0;
    EXPECT_FALSE(store.countCandidate(u("teh")));
    store.remove(u("teh"));
    // Reset after remove(), which writes by itself; only the refused count is judged here.
    changes = 0;
    EXPECT_FALSE(store.countCandidate(u("teh")));
    EXPECT_EQ(writes(), 0);
}

// With no room the word cannot be learned, and its count stays at 1 instead of rising. Once w0 is
// gone, the next put-back counts as the second and learns it at once.
TEST_F(DictionaryStoreTest, AFullDictionaryKeepsTheCountForTheNextTry)
{
    QStringList list;
    for (int i = 0; i < 1000; ++i)
        list.append(QStringLiteral("w%1").arg(i));
    MendraSettings::setKeepWords(list, defaults);
    EXPECT_FALSE(store.countCandidate(u("teh")));
    EXPECT_FALSE(store.countCandidate(u("teh")));
    EXPECT_EQ(store.candidateCount(u("teh")), 1);
    EXPECT_TRUE(recent().isEmpty());

    store.remove(u("w0"));
    EXPECT_TRUE(store.countCandidate(u("teh")));
}

TEST_F(DictionaryStoreTest, NineWordsLearnedKeepTheLastEightNewestFirst)
{
    QStringList learned;
    for (int i = 1; i <= 9; ++i) {
        const QString w = QStringLiteral("word%1").arg(i);
        store.countCandidate(w);
        ASSERT_TRUE(store.countCandidate(w));
        learned.prepend(w);
    }
    // Nine were learned, so word9 down to word2 remain and word1 has dropped out.
    EXPECT_EQ(recent(), learned.mid(0, 8));
    store.remove(u("word5"));
    learned.removeAll(u("word5"));
    // Taking word5 out of the stored eight leaves seven. word1 does not come back to fill the
    // place, and mid(0, 7) cuts it from the expected list as well.
    EXPECT_EQ(store.recentlyLearned(), learned.mid(0, 7));

    // A word in the recent list that left the dictionary by another way is not shown.
    MendraSettings::setKeepWords({u("word9")}, defaults);
    // The recent list is filtered against the dictionary when read, so words removed by writing
    // the setting directly vanish from it too.
    EXPECT_EQ(store.recentlyLearned(), QStringList{u("word9")});
}

// At the cap, the lowest count whose key sorts first makes room, but the word just counted is
// exempt. Without that, "a" would be thrown out on each put-back and never reach its second.
TEST_F(DictionaryStoreTest, TheCandidateJustCountedIsNeverEvicted)
{
    QVariantMap full;
    for (int i = 0; i < DictionaryStore::candidateCap; ++i)
        full.insert(QStringLiteral("m%1").arg(i, 3, 10, QChar(u'0')), 1LL);
    full.insert(u("m000"), 5LL); // a higher count is kept longest
    defaults.setDictionary(DictionaryStore::candidatesKey, full);

    // "a" sorts before every other candidate of count 1: it stays and the first of the others goes.
    EXPECT_FALSE(store.countCandidate(u("a")));
    EXPECT_EQ(candidateMap().size(), DictionaryStore::candidateCap);
    EXPECT_EQ(store.candidateCount(u("a")), 1);
    EXPECT_EQ(store.candidateCount(u("m001")), std::nullopt);
    EXPECT_EQ(store.candidateCount(u("m000")), 5);

    // So its second put-back learns it.
    EXPECT_TRUE(store.countCandidate(u("a")));
    // Learning takes "a" out of the candidates, which leaves one place below the cap.
    EXPECT_EQ(candidateMap().size(), DictionaryStore::candidateCap - 1);
}

// One wrong element spoils the whole value: the 3 among the words empties the list, and the text
// "two" hides even the valid count of teh.
TEST_F(DictionaryStoreTest, StoredValuesOfAnotherTypeReadAsEmpty)
{
    defaults.setObject(MendraSettings::keepWordsKey, QVariantList{u("a"), 3LL});
    defaults.setObject(DictionaryStore::removedKey, u("teh"));
    const QVariantMap candidates{{u("teh"), 1LL}, {u("x"), u("two")}};
    defaults.setObject(DictionaryStore::candidatesKey, candidates);
    defaults.setObject(DictionaryStore::recentLearnedKey, 4LL);

    EXPECT_TRUE(store.entries().isEmpty());
    EXPECT_FALSE(store.wasRemoved(u("teh")));
    EXPECT_EQ(store.candidateCount(u("teh")), std::nullopt);
    EXPECT_TRUE(store.recentlyLearned().isEmpty());

    // Removing a candidate leaves an unreadable value alone; writing one in its place keeps it aside first.
    store.add(u("x"));
    EXPECT_EQ(defaults.object(DictionaryStore::candidatesKey), candidates);
    // False, because the old count of 1 for teh was in the unreadable value. Counting starts
    // afresh at 1, and the old map is kept whole under its backup key.
    EXPECT_FALSE(store.countCandidate(u("teh")));
    EXPECT_EQ(candidateMap(), (QVariantMap{{u("teh"), 1LL}}));
    EXPECT_EQ(defaults.object(PreferenceStore::unreadableKey(DictionaryStore::candidatesKey, 0)), candidates);
}

// The words the user told us never to learn, the recent list and the counts, edited by hand into another shape:
// each is moved aside, as it was, before the store writes a value of its own there.
TEST_F(DictionaryStoreTest, AValueOfAnotherShapeIsKeptAsideBeforeItsKeyIsWritten)
{
    defaults.setObject(DictionaryStore::removedKey, u("teh"));
    defaults.setObject(DictionaryStore::recentLearnedKey, QVariantList{u("colour"), 3LL});
    store.add(u("colour"));
    store.remove(u("recieve"));
    // The old text "teh" is not merged into the new list; it is found only under the backup key.
    EXPECT_EQ(removedList(), QStringList{u("recieve")});
    EXPECT_EQ(defaults.object(PreferenceStore::unreadableKey(DictionaryStore::removedKey, 0)), QVariant(u("teh")));

    ASSERT_FALSE(store.countCandidate(u("wierd")));
    ASSERT_TRUE(store.countCandidate(u("wierd")));
    EXPECT_EQ(recent(), QStringList{u("wierd")});
    EXPECT_EQ(defaults.object(PreferenceStore::unreadableKey(DictionaryStore::recentLearnedKey, 0)),
              (QVariantList{u("colour"), 3LL}));
}

// A count of 1.0 or "1" is still a whole number, so teh goes from 1 to 2 and is learned. The count
// for adn carries over as 1, and nothing is moved aside.
TEST_F(DictionaryStoreTest, CountsStoredAsOtherWholeNumbersCountOn)
{
    defaults.setObject(DictionaryStore::candidatesKey, QVariantMap{{u("teh"), 1.0}, {u("adn"), u("1")}});
    EXPECT_EQ(store.candidateCount(u("teh")), 1);
    EXPECT_EQ(store.candidateCount(u("adn")), 1);
    EXPECT_TRUE(store.countCandidate(u("teh"))) << "its second put-back";
    EXPECT_EQ(candidateMap(), (QVariantMap{{u("adn"), 1LL}}));
    EXPECT_FALSE(defaults.contains(PreferenceStore::unreadableKey(DictionaryStore::candidatesKey, 0)));
}
