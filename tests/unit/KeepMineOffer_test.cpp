/*
 * Drives KeepMineOffer with a panel that records offers and notes, a preference store in memory
 * and, where one is needed, a fake text box. A test plays the user by calling the recorded offer's
 * onKeep with one of its changes. That call tries to put the original word back into the box, adds
 * it to the dictionary in the preferences and answers with the sentence to show.
 */
#include "fakes/FakeTextTarget.h"
#include "fakes/RecordingKeepMinePanel.h"
#include "fix/Settings.h"
#include "shell/KeepMineOffer.h"
#include "support/MemoryPreferenceStore.h"
#include "words/DictionaryStore.h"

#include <gtest/gtest.h>

#include <memory>

using namespace mendra;

TEST(KeepMineOffer, LearnedNoteQuotesEachWordInOrder)
{
    EXPECT_EQ(KeepMineOffer::learnedNote({}), std::nullopt);
    EXPECT_EQ(KeepMineOffer::learnedNote({"Brexit"}),
              QString::fromUtf16(u"Learned \u201CBrexit\u201D. It stays as you write it; remove it in Settings."));
    EXPECT_EQ(KeepMineOffer::learnedNote({"zorg", "Anouk", "gezellig"}),
              QString::fromUtf16(u"Learned \u201Czorg\u201D, \u201CAnouk\u201D, \u201Cgezellig\u201D. It stays as you write "
                      u"it; remove it in Settings."));
}

// The two texts differ in three words, so an offer lists the changes for teh, colour and nise in
// that order, and the tests pick them by index.
class KeepMineOfferTest : public ::testing::Test {
protected:
    MemoryPreferenceStore defaults;
    fakes::RecordingKeepMinePanel panel;
    const QString original = QStringLiteral("teh colour is nise");
    const QString fixed = QStringLiteral("the color is nice");
};

TEST_F(KeepMineOfferTest, OffersOffAndNothingLearnedShowsNoPanel)
{
    defaults.setBool(MendraSettings::offerKeepMineKey, false);
    KeepMineOffer::offer(panel, defaults, original, fixed, nullptr, std::nullopt, {});
    EXPECT_TRUE(panel.offers.empty());
    EXPECT_TRUE(panel.notes.empty());

    // Offers are still switched off here: the setting silences the offer but not the note about a
    // learned word.
    KeepMineOffer::offer(panel, defaults, original, fixed, nullptr, std::nullopt, {"nise"});
    ASSERT_EQ(panel.notes.size(), 1u);
    EXPECT_TRUE(panel.notes[0].startsWith(u"Learned \u201Cnise\u201D"));
    EXPECT_TRUE(panel.offers.empty());
}

TEST_F(KeepMineOfferTest, KeepingPutsTheWordBackInTheBoxItWasWrittenTo)
{
    auto box = std::make_shared<fakes::FakeTextTarget>(QStringLiteral("> the color is nice"));
    // The span starts at 2, after "> ". The places in the changes count from the start of the
    // span, so color is at 4 there and at 6 in the box.
    KeepMineOffer::offer(panel, defaults, original, fixed, box, TextSpan{2, fixed.size()}, {});
    ASSERT_EQ(panel.offers.size(), 1u);
    const auto& offer = panel.offers[0];
    EXPECT_EQ(offer.note, std::nullopt);
    ASSERT_EQ(offer.changes.size(), 3);
    EXPECT_EQ(offer.changes[1].change, (WordChange{"colour", "color"}));

    EXPECT_EQ(offer.onKeep(offer.changes[1]), "Kept");
    EXPECT_EQ(box->value, "> the colour is nice");
    EXPECT_TRUE(DictionaryStore(defaults).entries().contains("colour"));
    // A later keep still finds its word after the length change.
    EXPECT_EQ(offer.onKeep(offer.changes[2]), "Kept");
    EXPECT_EQ(box->value, "> the colour is nise");
}

TEST_F(KeepMineOfferTest, WithoutABoxTheWordIsOnlyAdded)
{
    KeepMineOffer::offer(panel, defaults, original, fixed, nullptr, std::nullopt, {});
    ASSERT_EQ(panel.offers.size(), 1u);
    EXPECT_EQ(panel.offers[0].onKeep(panel.offers[0].changes[0]), "Added. Put it back yourself");
}

TEST_F(KeepMineOfferTest, FullDictionaryIsSaidAfterTheAnswer)
{
    QStringList full;
    for (int i = 0; i < 1000; ++i)
        full << QStringLiteral("word%1").arg(i);
    // With 1000 words stored the dictionary has no room, and the box refuses the write as well, so
    // one answer has to report both.
    defaults.setStringArray(MendraSettings::keepWordsKey, full);
    auto box = std::make_shared<fakes::FakeTextTarget>(fixed);
    box->settable = false; // the word cannot be put back
    KeepMineOffer::offer(panel, defaults, original, fixed, box, TextSpan{0, fixed.size()}, {});
    ASSERT_EQ(panel.offers.size(), 1u);
    EXPECT_EQ(panel.offers[0].onKeep(panel.offers[0].changes[0]), "Added. Put it back yourself; dictionary full");
}

TEST(KeepMineOfferKeep, AnswersNothingOnceThePreferencesAreGone)
{
    auto defaults = std::make_unique<MemoryPreferenceStore>();
    // The action is built from a raw pointer and does not keep the store alive. It can outlive the
    // store, so it has to notice that the store is gone before using it, and then answers with an
    // empty string.
    const auto keep = KeepMineOffer::keepAction(defaults.get(), nullptr);
    defaults.reset();
    EXPECT_EQ(keep(WordEdit{{"teh", "the"}, {0, 3}}), QString());
}
