/*
 * Checks the card that shows the newest dictionary words as chips, first through its static
 * functions on plain lists and then as a live model on a preference store in memory. The list is
 * stored oldest first and the chips run the other way, cut at twelve, with the rest counted in one
 * line. In the live test, words arrive both through the card's own editor and through a separate
 * store, and each step builds on the list the step before left behind.
 */
#include "fix/Settings.h"
#include "home/WordsCardModel.h"
#include "support/MemoryPreferenceStore.h"
#include "support/QtPrinters.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace mendra;
using Chip = WordsCardModel::Chip;

namespace {

// Counts from one, so the number is the word's age rank: w1 is the oldest and w13 the newest of
// thirteen.
QStringList numbered(int n)
{
    QStringList words;
    for (int i = 1; i <= n; ++i)
        words << QStringLiteral("w%1").arg(i);
    return words;
}

// Keeps the chips' order and drops the learned mark, which is compared separately.
QStringList words(const QList<Chip>& chips)
{
    QStringList out;
    for (const Chip& chip : chips)
        out << chip.word;
    return out;
}

} // namespace

TEST(WordsCardModel, ShowsTheTwelveNewestWordsAndCountsTheRest)
{
    EXPECT_TRUE(WordsCardModel::chips({}, {}).isEmpty());
    EXPECT_EQ(WordsCardModel::moreLine(0), QString());
    EXPECT_EQ(words(WordsCardModel::chips(numbered(3), {})), (QStringList{"w3", "w2", "w1"}));
    EXPECT_EQ(words(WordsCardModel::chips(numbered(12), {})).size(), 12);
    EXPECT_EQ(WordsCardModel::moreLine(12), QString());
    // With 13 the oldest is the one not shown.
    const QStringList thirteen = words(WordsCardModel::chips(numbered(13), {}));
    EXPECT_EQ(thirteen.first(), QStringLiteral("w13"));
    EXPECT_EQ(thirteen.last(), QStringLiteral("w2"));
    EXPECT_EQ(WordsCardModel::moreLine(13), QStringLiteral("and 1 more in Settings"));
    // 1000 words less the 12 shown leave 988.
    EXPECT_EQ(WordsCardModel::moreLine(1000), QStringLiteral("and 988 more in Settings"));
}

TEST(WordsCardModel, LearnedWordsAreMarkedAndTheNewestFourNamed)
{
    // The first list is the whole dictionary, the second the learned words. Zeta is in both and
    // newest, so it leads and is marked.
    const QList<Chip> chips = WordsCardModel::chips({"Acme", "Zeta"}, {"Zeta"});
    ASSERT_EQ(chips.size(), 2);
    EXPECT_EQ(chips[0], (Chip{"Zeta", true}));
    EXPECT_EQ(chips[0].tooltip(), QStringLiteral("Learned from you"));
    EXPECT_EQ(chips[1].tooltip(), QStringLiteral("Added by you"));
    EXPECT_EQ(chips[1].removeLabel(), QStringLiteral("Remove Acme"));
    // The first four are taken in the order given, so the caller has to pass the newest first.
    EXPECT_EQ(WordsCardModel::learnedWords({"f", "e", "d", "c", "b", "a"}), QStringLiteral("f, e, d, c"));
    EXPECT_EQ(WordsCardModel::learnedWords({}), QString());
}

// Adding puts the word first; removing brings the next older hidden word back; a word learned and then removed
// and added by hand is no longer marked as learned.
TEST(WordsCardModel, FollowsTheDictionary)
{
    MemoryPreferenceStore defaults;
    // Stored before the card and the spies exist, so this write is in none of the signal counts
    // below.
    defaults.setStringArray(MendraSettings::keepWordsKey, numbered(13));
    WordsCardModel card{DictionaryStore(defaults)};
    QSignalSpy chipsChanged(&card, &WordsCardModel::chipsChanged);
    QSignalSpy learnedChanged(&card, &WordsCardModel::learnedChanged);

    card.edit()->setDraft(QStringLiteral("Corvane"));
    card.edit()->add();
    EXPECT_EQ(words(card.chips()).first(), QStringLiteral("Corvane"));
    // 14 words less 12 chips; w1 and w2 are now hidden.
    EXPECT_EQ(card.moreLine(), QStringLiteral("and 2 more in Settings"));
    EXPECT_EQ(card.edit()->countText(), QStringLiteral("14 of 1000"));
    // Of the 13 words left, the chips show Corvane, w13 to w8 and w6 to w2, which leaves only w1
    // hidden.
    card.edit()->remove(QStringLiteral("w7"));
    EXPECT_EQ(words(card.chips()).last(), QStringLiteral("w2"));
    EXPECT_EQ(card.moreLine(), QStringLiteral("and 1 more in Settings"));

    // Learning adds through the store and records the word as recently learned.
    DictionaryStore store(defaults);
    // One count is not enough to learn a word; the second returns true and adds it.
    store.countCandidate(QStringLiteral("Mendra"));
    ASSERT_TRUE(store.countCandidate(QStringLiteral("Mendra")));
    EXPECT_EQ(card.learned(), QStringList{"Mendra"});
    EXPECT_EQ(card.chips().first(), (Chip{"Mendra", true}));
    // The typed addition and the removal of w7 came before this and did not signal, as neither
    // touched the learned words.
    EXPECT_EQ(learnedChanged.count(), 1);

    card.edit()->remove(QStringLiteral("Mendra"));
    card.edit()->setDraft(QStringLiteral("Mendra"));
    card.edit()->add();
    EXPECT_EQ(card.chips().first(), (Chip{"Mendra", false}));
    EXPECT_TRUE(card.learned().isEmpty());

    // An unrelated preference changes nothing the card shows.
    const int chipSignals = chipsChanged.count();
    defaults.setBool(MendraSettings::soundKey, true);
    EXPECT_EQ(chipsChanged.count(), chipSignals);
    // One signal for learning Mendra and one more for its removal and return by hand; the sound
    // setting adds none.
    EXPECT_EQ(learnedChanged.count(), 2);

    // The same chip as a map, read by key: the names "word" and "tooltip" have to stay as they are
    // for whoever reads the list.
    const QVariantMap first = card.chipList().first().toMap();
    EXPECT_EQ(first.value(QStringLiteral("word")).toString(), QStringLiteral("Mendra"));
    EXPECT_EQ(first.value(QStringLiteral("tooltip")).toString(), QStringLiteral("Added by you"));
}
