/*
 * Tests how a word that the user keeps putting back after a fix ends up in the dictionary. A fix
 * is first reported with delivered; when the next text is about to be fixed, willFix compares it
 * with that last fix, counts each original word that has returned and gives back the words learned
 * by it. The counts live in DictionaryStore over the preferences, while the tracker holds just the
 * last fix.
 */
#include "support/MemoryPreferenceStore.h"
#include "support/QtPrinters.h"
#include "words/DictionaryStore.h"
#include "words/LearnTracker.h"

#include <gtest/gtest.h>

#include <QTimeZone>

using namespace mendra;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }
const std::optional<QString> app = u("org.example.Notes");

class LearnTrackerTest : public ::testing::Test {
protected:
    // One delivered fix of `original` to `fixed` at t0 + `seconds`.
    void deliver(const char* original, const char* fixed, int seconds = 0)
    {
        // The fourth argument is true for a fix that may teach; with false the tracker keeps no
        // last fix.
        tracker.delivered(u(original), u(fixed), app, true, t0.addSecs(seconds));
    }

    MemoryPreferenceStore defaults;
    DictionaryStore store{defaults};
    LearnTracker tracker{store};
    // A fixed UTC time makes the offsets in seconds exact, with no clock or time zone involved.
    const QDateTime t0 = QDateTime(QDate(2026, 3, 1), QTime(9, 0), QTimeZone::utc());
};

} // namespace

TEST_F(LearnTrackerTest, AWordPutBackTwiceIsLearned)
{
    deliver("I saw teh cat", "I saw the cat");
    ASSERT_TRUE(tracker.last());
    EXPECT_EQ(tracker.last()->changes, (QList<WordChange>{{u("teh"), u("the")}}));

    // The first put-back raises the count to 1 and returns nothing; the second, below, makes it 2
    // and the word is learned.
    EXPECT_EQ(tracker.willFix(u("I saw teh cat"), app, t0.addSecs(30)), QStringList{});
    EXPECT_FALSE(tracker.last()) << "consumed";
    EXPECT_EQ(store.candidateCount(u("teh")), 1);

    deliver("I saw teh cat", "I saw the cat", 40);
    // The added full stop shows that the whole text need not match, as long as the changed word is
    // back. The window runs from the second delivery, so 20 seconds have passed.
    EXPECT_EQ(tracker.willFix(u("I saw teh cat."), app, t0.addSecs(60)), QStringList{u("teh")});
    EXPECT_EQ(store.entries(), QStringList{u("teh")});
    EXPECT_EQ(store.recentlyLearned(), QStringList{u("teh")});
}

TEST_F(LearnTrackerTest, OnlyTheNextFixInTheSameAppWithinTenMinutesCanLearn)
{
    struct Row {
        const char* name;
        std::optional<QString> bundleID;
        int seconds;
        // Whether willFix used up the last fix. If not, it stays in place and nothing is counted.
        // The limit includes 600 seconds, and a negative span counts as within it.
        bool consumed;
    };
    const Row rows[] = {
        {"another application", u("org.example.Mail"), 10, false},
        {"no application", std::nullopt, 10, false},
        {"601 seconds later", app, 601, false},
        {"600 seconds later", app, 600, true},
        {"a clock set back", app, -3600, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MemoryPreferenceStore d;
        LearnTracker t{DictionaryStore(d)};
        t.delivered(u("teh"), u("the"), app, true, t0);
        EXPECT_TRUE(t.willFix(u("teh"), row.bundleID, t0.addSecs(row.seconds)).isEmpty());
        EXPECT_EQ(bool(t.last()), !row.consumed);
        // Read through a new DictionaryStore over the same preferences, so the count has to be
        // stored there.
        EXPECT_EQ(DictionaryStore(d).candidateCount(u("teh")), row.consumed ? std::optional<qint64>(1) : std::nullopt);
    }

    // A fix delivered without an application can never teach.
    tracker.delivered(u("teh"), u("the"), std::nullopt, true, t0);
    // Two missing applications compare equal as optionals, so a match alone must not be enough
    // here.
    EXPECT_TRUE(tracker.willFix(u("teh"), std::nullopt, t0).isEmpty());
    EXPECT_TRUE(tracker.last());
}

TEST_F(LearnTrackerTest, OnlyExactPutBacksCount)
{
    // The same change in two places is one change, counted once.
    deliver("teh cat and teh dog", "the cat and the dog");
    EXPECT_EQ(tracker.last()->changes.size(), 1);
    tracker.willFix(u("teh cat and teh dog"), app, t0);
    EXPECT_EQ(store.candidateCount(u("teh")), 1);

    // Typing another word over the fix is no put-back, and the fix is gone all the same.
    deliver("teh cat", "the cat");
    EXPECT_TRUE(tracker.willFix(u("thee cat"), app, t0).isEmpty());
    EXPECT_FALSE(tracker.last());
    EXPECT_EQ(store.candidateCount(u("teh")), 1);
    EXPECT_EQ(store.candidateCount(u("thee")), std::nullopt);
}

TEST_F(LearnTrackerTest, LearnedWordsFollowTheOrderOfTheFixsChanges)
{
    // Each word starts with a count of 1, so a single put-back is enough to learn it. Counting
    // colur first shows that the result follows the fix and not the order of counting.
    store.countCandidate(u("colur"));
    store.countCandidate(u("teh"));
    deliver("teh colur of teh sky", "the color of the sky");
    EXPECT_EQ(tracker.willFix(u("teh colur of teh sky"), app, t0), (QStringList{u("teh"), u("colur")}));

    // A word the user removed is never learned again.
    store.remove(u("teh"));
    store.countCandidate(u("wierd"));
    deliver("teh wierd", "the weird");
    EXPECT_EQ(tracker.willFix(u("teh wierd"), app, t0), QStringList{u("wierd")});
}

TEST_F(LearnTrackerTest, AFixThatCannotTeachForgetsTheLastOne)
{
    deliver("teh", "the");
    // The earlier fix could still teach; this one must replace it with nothing and not leave it
    // waiting.
    tracker.delivered(u("teh"), u("the"), app, false, t0);
    EXPECT_FALSE(tracker.last());

    deliver("teh", "the");
    deliver("same text", "same text"); // no word changes
    EXPECT_FALSE(tracker.last());
    // teh is back within the window, yet the fix that changed it is forgotten, so it is not even
    // counted.
    EXPECT_TRUE(tracker.willFix(u("teh"), app, t0).isEmpty());
    EXPECT_EQ(store.candidateCount(u("teh")), std::nullopt);
}
