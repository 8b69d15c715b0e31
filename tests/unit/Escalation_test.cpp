/*
 * Checks the rules that pick how deep a fix goes. FirstPass is the user's starting level, with raw
 * values 1 to 3 and positions 0 to 2, and its example feeds LevelExample::afterWords, which marks
 * the words a level changed. Escalation::decide then takes the last fix, the box, its text and the
 * time, and either continues that fix one pass deeper under its old identifier, starts a fresh one
 * under a new identifier, or reports that the deepest pass was reached.
 */
#include "fix/Escalation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace mendra;

// ---- FirstPass

TEST(FirstPass, TableInOrder)
{
    struct Row {
        FirstPass pass;
        qint64 raw;
        qint64 position;
        const char* name;
    };
    const Row rows[] = {
        {FirstPass::keepStyle, 1, 0, "Fix typos, keep my style"},
        {FirstPass::grammar, 2, 1, "Fix grammar too"},
        {FirstPass::clarity, 3, 2, "Rewrite for clarity"},
    };
    const auto all = FirstPass::allCases();
    // Stops the test when the counts differ, since the loop below indexes rows by positions in
    // all.
    ASSERT_EQ(all.size(), std::size(rows));
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE(r.name);
        EXPECT_EQ(all[i], r.pass);
        EXPECT_EQ(r.pass.rawValue(), r.raw);
        EXPECT_EQ(r.pass.position(), r.position);
        EXPECT_EQ(r.pass.displayName(), QString::fromUtf8(r.name));
        EXPECT_EQ(FirstPass::fromRaw(r.raw), r.pass);
        EXPECT_EQ(FirstPass::at(r.position), r.pass);
        EXPECT_FALSE(r.pass.summary().isEmpty());
    }
    EXPECT_EQ(FirstPass::defaultPass(), FirstPass::keepStyle);
    EXPECT_EQ(FirstPass(), FirstPass::keepStyle);
    EXPECT_EQ(FirstPass(FirstPass::grammar).summary(), "Whole sentences fixed, with capitals and end marks.");
}

TEST(FirstPass, RawConstructionSanitisingAndClamping)
{
    // Raw values outside 1 to 3 give nothing at all; the fallback to a default belongs to
    // sanitised, tested next.
    for (qint64 raw : {qint64(0), qint64(4), qint64(-1), std::numeric_limits<qint64>::min()})
        EXPECT_EQ(FirstPass::fromRaw(raw), std::nullopt) << raw;

    struct Case {
        std::optional<qint64> stored;
        FirstPass expected;
    };
    // An unknown stored value falls back to the default instead of the nearest pass: 5 gives
    // keepStyle here, whereas position 10 further down gives clarity.
    const Case stored[] = {
        {std::nullopt, FirstPass::keepStyle}, {1, FirstPass::keepStyle}, {0, FirstPass::keepStyle},
        {-2, FirstPass::keepStyle},           {5, FirstPass::keepStyle}, {2, FirstPass::grammar},
        {3, FirstPass::clarity},
    };
    // The -99 only labels an absent value in the failure message.
    for (const auto& c : stored)
        EXPECT_EQ(FirstPass::sanitised(c.stored), c.expected) << c.stored.value_or(-99);

    // Positions are clamped into 0 to 2, so -4 gives the first pass and 10 the last. The two
    // integer limits check that the clamping does not overflow.
    const std::pair<qint64, FirstPass> positions[] = {
        {-4, FirstPass::keepStyle}, {0, FirstPass::keepStyle}, {1, FirstPass::grammar},
        {2, FirstPass::clarity},    {10, FirstPass::clarity},
        {std::numeric_limits<qint64>::max(), FirstPass::clarity},
        {std::numeric_limits<qint64>::min(), FirstPass::keepStyle},
    };
    for (const auto& [position, expected] : positions)
        EXPECT_EQ(FirstPass::at(position), expected) << position;
}

TEST(FirstPass, Examples)
{
    const LevelExample keep = FirstPass(FirstPass::keepStyle).example();
    EXPECT_EQ(keep.evalId, std::nullopt);
    EXPECT_EQ(keep.after, "Can you send me the offer before friday, the customer is waiting");
    EXPECT_EQ(FirstPass(FirstPass::grammar).example().evalId, "en-lv-r2");
    EXPECT_EQ(FirstPass(FirstPass::clarity).example().after,
              "The report I sent you yesterday has the numbers you asked for.");
}

// ---- LevelExample::afterWords

namespace {
// Keeps the order of the after text and drops the words that are not marked, so an example without
// changes gives an empty list.
QStringList changedWords(const LevelExample& example)
{
    QStringList changed;
    for (const auto& w : example.afterWords())
        if (w.changed)
            changed << w.word;
    return changed;
}
} // namespace

TEST(LevelExample, AfterWordsMarksWhatTheLevelChanged)
{
    struct Case {
        const char* name;
        LevelExample example;
        QStringList changed;
    };
    // The words of both texts are matched in order, and an after word without a partner counts as
    // changed. In the tie, "b" pairs with the first after word, which leaves "a" behind it as new.
    // In the tab case the before text is the single word "a\tb", so neither "a" nor "b" finds a
    // partner. Matching respects case but accepts a composed and a decomposed é as the same word.
    const Case cases[] = {
        {"keepStyle", FirstPass(FirstPass::keepStyle).example(), {"the", "waiting"}},
        {"grammar", FirstPass(FirstPass::grammar).example(), {"office", "is?"}},
        {"empty before", {std::nullopt, "", "all new words"}, {"all", "new", "words"}},
        {"identical", {std::nullopt, "same words here", "same words here"}, {}},
        {"runs and edges of spaces", {std::nullopt, "  a   b ", " a b  c"}, {"c"}},
        // Ties drop the before word first, so the later match is the one kept.
        {"tie", {std::nullopt, "a b", "b a"}, {"a"}},
        {"only U+0020 splits", {std::nullopt, "a\tb", "a b"}, {"a", "b"}},
        {"case counts", {std::nullopt, "Friday", "friday"}, {"friday"}},
        {"canonically equivalent words match", {std::nullopt, "caf\u00e9", "cafe\u0301"}, {}},
        {"empty after", {std::nullopt, "gone", ""}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(changedWords(c.example), c.changed);
    }
    const auto words = FirstPass(FirstPass::keepStyle).example().afterWords();
    // The list holds the unchanged words too, so the whole sentence can be shown from it.
    EXPECT_EQ(words.size(), 12);
    EXPECT_EQ(words.first(), (LevelExample::Word{"Can", false}));
}

// ---- Escalation::decide

namespace {

// Fixture for Escalation::decide: one box, a last fix in it made at time 1000, and a counter of
// the identifiers handed out. The counter lets a test see that a continued fix draws no new
// identifier.
class Decide : public testing::Test {
protected:
    const ElementKey box = ElementKey::of(QStringLiteral("box-1"));
    int idsDrawn = 0;

    LastFix last(qint64 pass, double at = 1000, QString result = QStringLiteral("Fixed text."))
    {
        LastFix f;
        f.fixID = QStringLiteral("prev-id");
        f.pass = pass;
        f.element = box;
        f.result = std::move(result);
        f.at = at;
        return f;
    }

    // The defaults describe a press that continues: the same box, the text the last fix left, and
    // passes up to 3 open. An empty element stands for the fixture's box, so table rows can leave
    // it as {}.
    EscalationDecision decide(const std::optional<LastFix>& lastFix, double now, qint64 deepestPass = 3,
                              const QString& text = QStringLiteral("Fixed text."), qint64 startPass = 1,
                              const ElementKey& element = {})
    {
        // Identifiers are numbered from the counter, so a test that expects "new-1" must set
        // idsDrawn back to 0 before each case.
        return Escalation::decide(lastFix, element.isEmpty() ? box : element, text, now, startPass, deepestPass,
                                  [this] { return QStringLiteral("new-%1").arg(++idsDrawn); });
    }
};

} // namespace

TEST_F(Decide, WindowEdges)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        double at;
        double now;
        bool continues;
    };
    // A fix continues while now - at lies between 0 and 30 s, both ends included: 1030 - 1000 = 30
    // continues, 1030.001 does not. A negative difference, NaN or infinity on either side of the
    // rows here starts a fresh fix.
    const Case cases[] = {
        {"at once", 1000, 1000, true},
        {"30 s exactly", 1000, 1030, true},
        {"30.001 s", 1000, 1030.001, false},
        {"clock went backwards", 1000, 999.999, false},
        {"NaN now", 1000, nan, false},
        {"NaN at", nan, 1000, false},
        {"infinitely later", 1000, std::numeric_limits<double>::infinity(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        idsDrawn = 0;
        // The last pass is 1 and the start pass 2, so both branches end at pass 2. The identifier
        // and the flag alone tell a continued fix from a fresh one.
        const auto d = decide(last(1, c.at), c.now, 3, QStringLiteral("Fixed text."), 2);
        if (c.continues) {
            EXPECT_EQ(d, EscalationDecision::pass(2, "prev-id", true));
            EXPECT_EQ(idsDrawn, 0);
        } else {
            EXPECT_EQ(d, EscalationDecision::pass(2, "new-1", false));
            EXPECT_EQ(idsDrawn, 1);
        }
    }
}

TEST_F(Decide, OnlyTheSameBoxAndTheSameUnitsContinue)
{
    const QString result = QStringLiteral("Cafe\u0301 at noon.");
    struct Case {
        const char* name;
        QString text;
        ElementKey element;
    };
    // Each row breaks one condition and keeps the others. The text is compared by code units, so
    // the composed é counts as an edit although it reads the same.
    const Case cases[] = {
        {"one character changed", QStringLiteral("Cafe\u0301 at noon!"), {}},
        {"canonically equivalent, other code units", QStringLiteral("Caf\u00e9 at noon."), {}},
        {"another box", result, ElementKey::of(QStringLiteral("box-2"))},
        {"same name, another key type", result, ElementKey::of(QByteArray("box-1"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        idsDrawn = 0;
        EXPECT_EQ(decide(last(1, 1000, result), 1010, 3, c.text, 1, c.element),
                  EscalationDecision::pass(1, "new-1", false));
        EXPECT_EQ(idsDrawn, 1);
    }
    // The control: the same units on the same box continue.
    EXPECT_EQ(decide(last(1, 1000, result), 1010, 3, result), EscalationDecision::pass(2, "prev-id", true));
}

TEST_F(Decide, DeepestPassCap)
{
    struct Case {
        qint64 lastPass;
        qint64 deepestPass;
        std::optional<qint64> next; // nothing is deepest
    };
    // The next pass is the last one plus 1, unless the last pass has already reached the smaller
    // of 3 and deepestPass. So last 2 with deepest 7 gives 3, but last 3 with deepest 7 gives
    // nothing. A cap of 0 or below also ends at deepest, not in a fresh fix.
    const Case cases[] = {
        {1, 3, 2}, {2, 3, 3}, {3, 3, std::nullopt},
        {1, 1, std::nullopt}, {1, 2, 2}, {2, 2, std::nullopt},
        {2, 7, 3}, {3, 7, std::nullopt}, {3, 4, std::nullopt},
        {1, 0, std::nullopt}, {1, -5, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "last " << c.lastPass << " deepest " << c.deepestPass);
        idsDrawn = 0;
        const auto d = decide(last(c.lastPass), 1005, c.deepestPass);
        EXPECT_EQ(d, c.next ? EscalationDecision::pass(*c.next, "prev-id", true) : EscalationDecision::deepest());
        EXPECT_EQ(idsDrawn, 0);
    }
}

TEST_F(Decide, FreshFixClampsTheStartPassAndDrawsOneIdentifier)
{
    // The start pass is clamped to 1 to 3: -3 becomes 1 and 9 becomes 3.
    const std::pair<qint64, qint64> starts[] = {{0, 1}, {-3, 1}, {1, 1}, {2, 2}, {3, 3}, {9, 3}};
    for (const auto& [start, expected] : starts) {
        SCOPED_TRACE(start);
        idsDrawn = 0;
        // No last fix; and a last fix at the deepest pass that is out of its window.
        EXPECT_EQ(decide(std::nullopt, 1000, 3, "t", start), EscalationDecision::pass(expected, "new-1", false));
        // The last fix is 1000 s old here, so its pass 3 does not lead to deepest. The counter was
        // not reset since the call above, hence "new-2".
        EXPECT_EQ(decide(last(3, 0), 1000, 3, "Fixed text.", start),
                  EscalationDecision::pass(expected, "new-2", false));
        EXPECT_EQ(idsDrawn, 2);
    }
}

TEST(EscalationDecision, EqualityComparesEveryPayload)
{
    EXPECT_EQ(EscalationDecision::deepest(), EscalationDecision::deepest());
    EXPECT_NE(EscalationDecision::pass(2, "a", true), EscalationDecision::pass(2, "a", false));
    EXPECT_NE(EscalationDecision::pass(2, "a", true), EscalationDecision::pass(3, "a", true));
    EXPECT_NE(EscalationDecision::pass(2, "a", true), EscalationDecision::pass(2, "b", true));
    // Even with an empty payload a pass differs from deepest, because the kind is compared as
    // well.
    EXPECT_NE(EscalationDecision::pass(0, "", false), EscalationDecision::deepest());
}
