/*
 * Checks how the fate of a written fix is judged some time later. KeptSnapshot::make records the
 * fix, the text it replaced and up to 16 units on either side; KeptClassifier::classify compares
 * that with a later reading of the box; KeptTracker joins the two by taking the snapshot, sleeping
 * for 30 seconds and handing the class to a callback. The tracker tests replace the wait with fake
 * sleepers and spin until the result arrives. KeptCounts turns tallies of the classes into a
 * percentage.
 */
#include "fakes/FakeTextTarget.h"
#include "fakes/TestSleepers.h"
#include "support/QtPrinters.h"
#include "words/Kept.h"
#include "words/KeptTracker.h"

#include <gtest/gtest.h>

#include <vector>

using namespace mendra;

namespace mendra {
// Without a printer in KeptClass's own namespace, GoogleTest would not find it and a failure would
// not show the raw value.
void PrintTo(KeptClass c, std::ostream* os) { *os << qPrintable(c.rawValue()); }
} // namespace mendra

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// "the fix" written over "teh fix" at 21, with more than 16 units on either side.
const QString before = u("0123456789abcdefghij teh fix ABCDEFGHIJKLMNOPQRSTUV");
const QString after = u("0123456789abcdefghij the fix ABCDEFGHIJKLMNOPQRSTUV");
// Ten digits, ten letters and a space come first, so the fix takes up units 21 to 27. Both forms
// are seven units long, so the text behind it starts at 28 in either string.
constexpr qint64 fixAt = 21;

} // namespace

TEST(KeptClass, RawValues)
{
    QStringList listed;
    for (KeptClass c : KeptClass::allCases()) {
        listed.append(c.rawValue());
        EXPECT_EQ(KeptClass::fromRaw(c.rawValue()), c);
    }
    EXPECT_EQ(listed, (QStringList{u("kept"), u("undone"), u("reEdited"), u("unknown")}));
    // Raw values match exactly, case included.
    EXPECT_EQ(KeptClass::fromRaw(u("reedited")), std::nullopt);
    EXPECT_EQ(KeptClass::fromRaw(u("")), std::nullopt);
}

TEST(KeptSnapshot, HoldsTheFixAnd16UnitsEitherSide)
{
    const auto s = KeptSnapshot::make(after, fixAt, u("teh fix"), u("the fix"));
    ASSERT_TRUE(s);
    // The prefix covers units 5 to 20 and the suffix units 28 to 43, so each includes the space
    // next to the fix.
    EXPECT_EQ(*s, (KeptSnapshot{fixAt, u("teh fix"), u("the fix"), u("56789abcdefghij "), u(" ABCDEFGHIJKLMNO")}));

    // The fix fills the whole value here: the windows shrink to nothing, and the snapshot is still
    // made.
    const auto whole = KeptSnapshot::make(u("fix"), 0, u("fxi"), u("fix"));
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->prefix, QString());
    EXPECT_EQ(whole->suffix, QString());

    // Canonically equivalent text of the same length at the place is the fixed text.
    EXPECT_TRUE(KeptSnapshot::make(u("un a\u0307\u0323 b"), 3, u("a"), u("a\u0323\u0307")));
    // Its length in units bounds the comparison: a decomposed form is longer and does not match.
    EXPECT_FALSE(KeptSnapshot::make(u("un cafe\u0301"), 3, u("cafe"), u("caf\u00E9")));
}

TEST(KeptSnapshot, NoneWhenTheValueDoesNotHoldTheFixThere)
{
    // Each location fails for its own reason: three units from the end there is no room for the
    // seven of the fix. In the last row, adding the fix's length to the location would overflow a
    // qint64, so the bounds check has to do without that sum.
    const std::pair<const char*, qint64> rows[] = {
        {"one unit off", fixAt + 1},
        {"before the start", -1},
        {"past the end", after.size() - 3},
        {"far past the end", after.size() + 10},
        {"beyond any length", std::numeric_limits<qint64>::max() - 2},
    };
    for (const auto& [name, location] : rows) {
        SCOPED_TRACE(name);
        EXPECT_EQ(KeptSnapshot::make(after, location, u("teh fix"), u("the fix")), std::nullopt);
    }
}

TEST(KeptClassifier, Classify)
{
    const auto snapshot = KeptSnapshot::make(after, fixAt, u("teh fix"), u("the fix"));
    ASSERT_TRUE(snapshot);
    struct Row {
        const char* name;
        ElementRead read;
        KeptClass expected;
    };
    // The prefix is looked for at its recorded place, so an X typed in front gives unknown
    // although the fix itself is intact. With the prefix in place, the fix and its suffix mean
    // kept, the original and the suffix mean undone, and other text, or none, means reEdited.
    // Changes outside the two windows go unnoticed: the Z replaces unit 0, and the prefix starts
    // at 5.
    const Row rows[] = {
        {"left alone", ElementRead::text(after), KeptClass::kept},
        {"typed beyond the suffix window", ElementRead::text(after + u(" and more")), KeptClass::kept},
        {"edited beyond the prefix window", ElementRead::text(u("Z") + after.mid(1)), KeptClass::kept},
        {"undone", ElementRead::text(before), KeptClass::undone},
        {"typed right after the fix", ElementRead::text(u("0123456789abcdefghij the fix! ABCDEFGHIJKLMNOPQRSTUV")),
         KeptClass::reEdited},
        {"fix edited", ElementRead::text(u("0123456789abcdefghij the fox ABCDEFGHIJKLMNOPQRSTUV")), KeptClass::reEdited},
        {"box emptied after the fix", ElementRead::text(after.left(fixAt)), KeptClass::reEdited},
        {"text typed before the fix", ElementRead::text(u("X") + after), KeptClass::unknown},
        {"text deleted before the fix", ElementRead::text(after.mid(3)), KeptClass::unknown},
        {"box shorter than the fix's place", ElementRead::text(u("0123")), KeptClass::unknown},
        {"box gone", ElementRead::gone(), KeptClass::unknown},
        {"box unreadable", ElementRead::unreadable(), KeptClass::unknown},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(KeptClassifier::classify(snapshot, row.read), row.expected);
    }
    // With no snapshot there is nothing to compare, so even the unchanged text gives unknown.
    EXPECT_EQ(KeptClassifier::classify(std::nullopt, ElementRead::text(after)), KeptClass::unknown);
}

TEST(KeptClassifier, EdgesOfTheBox)
{
    // The fix is the last text: typing more at the end keeps it.
    const auto atEnd = KeptSnapshot::make(u("I saw the cat"), 6, u("teh cat"), u("the cat"));
    // The suffix is empty, so nothing behind the fix is compared. In the middle of a text, typing
    // directly after the fix counts as reEdited instead.
    EXPECT_EQ(KeptClassifier::classify(atEnd, ElementRead::text(u("I saw the cat today"))), KeptClass::kept);
    EXPECT_EQ(KeptClassifier::classify(atEnd, ElementRead::text(u("I saw teh cat"))), KeptClass::undone);

    // The fix starts the box: the empty prefix always matches.
    const auto atStart = KeptSnapshot::make(u("the cat sat"), 0, u("teh"), u("the"));
    EXPECT_EQ(KeptClassifier::classify(atStart, ElementRead::text(u("the cat sat"))), KeptClass::kept);
    EXPECT_EQ(KeptClassifier::classify(atStart, ElementRead::text(u("teh cat sat"))), KeptClass::undone);
    // An empty box still matches the empty prefix, which makes this reEdited and not unknown.
    EXPECT_EQ(KeptClassifier::classify(atStart, ElementRead::text(u(""))), KeptClass::reEdited);

    // Canonically equivalent orders of the same marks are the same text.
    const auto marks = KeptSnapshot::make(u("un a\u0323\u0307 noir"), 3, u("a"), u("a\u0323\u0307"));
    EXPECT_EQ(KeptClassifier::classify(marks, ElementRead::text(u("un a\u0307\u0323 noir"))), KeptClass::kept);
}

TEST(KeptClassifier, WindowsThatCutASurrogatePairStillMatchAnUnchangedBox)
{
    // U+1F600 is two units: the prefix window starts inside it, the suffix window ends inside the next one.
    const QString value = u("\U0001F600aaaaaaaaaaaaaaafix bbbbbbbbbbbbbb\U0001F600");
    const qint64 location = value.indexOf(u("fix"));
    // Two units of emoji and 15 letters come before the fix, so its prefix window starts at 17 -
    // 16 = 1, the second half of the pair.
    ASSERT_EQ(location, 17);
    const auto s = KeptSnapshot::make(value, location, u("fxi"), u("fix"));
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->prefix.startsWith(QChar(QChar::ReplacementCharacter))) << "cut pair replaced";
    EXPECT_TRUE(s->suffix.endsWith(QChar(QChar::ReplacementCharacter)));
    // The stored windows hold U+FFFD where a pair was cut. The later reading has to be cut and
    // replaced in the same way, or the unchanged box would not match its own snapshot.
    EXPECT_EQ(KeptClassifier::classify(s, ElementRead::text(value)), KeptClass::kept);
}

TEST(KeptCounts, RateText)
{
    struct Row {
        KeptCounts counts;
        const char* text;
    };
    // The rate is the first count over the sum of the first three; the fourth is left out, so {1,
    // 0, 0, 9} gives 100%. Halves round up: 1 of 8 is 12.5 and shows as 13, 5 of 8 is 62.5 and
    // shows as 63. When the first three are zero there is no rate, which also avoids dividing by
    // zero.
    const Row rows[] = {
        {{1, 1, 0, 0}, "Kept: 50%"},  {{1, 7, 0, 0}, "Kept: 13%"}, {{2, 0, 1, 0}, "Kept: 67%"},
        {{5, 3, 0, 0}, "Kept: 63%"},  {{1, 2, 0, 0}, "Kept: 33%"}, {{1, 0, 0, 9}, "Kept: 100%"},
        {{0, 3, 1, 0}, "Kept: 0%"},   {{0, 0, 0, 5}, nullptr},     {{0, 0, 0, 0}, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text ? row.text : "none");
        EXPECT_EQ(row.counts.rateText(), row.text ? std::optional(u(row.text)) : std::nullopt);
    }
}

namespace {

class KeptTrackerTest : public ::testing::Test {
protected:
    std::shared_ptr<fakes::FakeTextTarget> box(const QString& value)
    {
        return std::make_shared<fakes::FakeTextTarget>(value);
    }

    fakes::ManualClockSleeper clock;
    std::vector<KeptClass> recorded;
    // Declared last because it refers to clock and recorded: members are destroyed in reverse
    // order, so the tracker goes before the two things it uses.
    KeptTracker tracker{clock, [this](KeptClass c) { recorded.push_back(c); }};
};

} // namespace

TEST_F(KeptTrackerTest, LooksAgainAfterThirtySecondsAndRecordsTheClass)
{
    auto target = box(after);
    (void)tracker.track(target, u("teh fix"), u("the fix"), {fixAt, 7});
    // Once target is reset, a live weak pointer means that the waiting task owns the box.
    std::weak_ptr<TextTarget> held = target;
    target.reset();

    clock.advance(29999);
    // Gives a result that came a millisecond early the chance to show up in recorded.
    QCoreApplication::processEvents();
    EXPECT_TRUE(recorded.empty());
    EXPECT_FALSE(held.expired()) << "the task holds the box while it waits";

    clock.advance(1);
    ASSERT_TRUE(fakes::spinUntil([&] { return !recorded.empty(); }));
    EXPECT_EQ(recorded, std::vector<KeptClass>{KeptClass::kept});
    EXPECT_TRUE(fakes::spinUntil([&] { return held.expired(); })) << "and lets it go after the look";
}

TEST_F(KeptTrackerTest, EachFixIsTrackedOnItsOwn)
{
    auto undone = box(after);
    auto edited = box(after);
    auto unreadableLater = box(after);
    auto unreadableFirst = box(after);
    // This box cannot be read when tracking starts, and the next one holds the original text where
    // the fix should be. Neither yields a snapshot, so both end as unknown, even though this one
    // becomes readable before the second look.
    unreadableFirst->readable = false;
    auto notThere = box(before);

    (void)tracker.track(undone, u("teh fix"), u("the fix"), {fixAt, 7});
    clock.advance(10000);
    (void)tracker.track(edited, u("teh fix"), u("the fix"), {fixAt, 7});
    (void)tracker.track(unreadableLater, u("teh fix"), u("the fix"), {fixAt, 7});
    (void)tracker.track(unreadableFirst, u("teh fix"), u("the fix"), {fixAt, 7});
    (void)tracker.track(notThere, u("teh fix"), u("the fix"), {fixAt, 7});
    // Fixes without a snapshot wait their 30 seconds like the others.
    EXPECT_EQ(clock.pending(), 5);

    undone->value = before;
    edited->value = after + u("!");
    // This "!" at 28, right behind the fix, is what makes the class reEdited; the one appended at
    // the end lies outside the suffix window.
    edited->value.insert(fixAt + 7, u("!"));
    unreadableLater->readable = false;
    unreadableFirst->readable = true;

    // The first fix was tracked 10 seconds before the others, so it is due now while they have 10
    // seconds left.
    clock.advance(20000);
    ASSERT_TRUE(fakes::spinUntil([&] { return recorded.size() == 1; }));
    EXPECT_EQ(recorded[0], KeptClass::undone);
    clock.advance(10000);
    ASSERT_TRUE(fakes::spinUntil([&] { return recorded.size() == 5; }));
    EXPECT_EQ(recorded, (std::vector<KeptClass>{KeptClass::undone, KeptClass::reEdited, KeptClass::unknown,
                                                KeptClass::unknown, KeptClass::unknown}));
}

TEST_F(KeptTrackerTest, AsksTheSleeperForThirtySeconds)
{
    fakes::RecordingSleeper sleeper;
    std::vector<KeptClass> got;
    KeptTracker quick(sleeper, [&](KeptClass c) { got.push_back(c); });
    (void)quick.track(box(after), u("teh fix"), u("the fix"), {fixAt, 7});
    ASSERT_TRUE(fakes::spinUntil([&] { return !got.empty(); }));
    // The delay is read from the request the sleeper recorded, so the test need not measure time.
    EXPECT_EQ(sleeper.sleeps, std::vector<int>{KeptTracker::delayMs});
    EXPECT_EQ(KeptTracker::delayMs, 30000);
    EXPECT_EQ(got, std::vector<KeptClass>{KeptClass::kept});
}
