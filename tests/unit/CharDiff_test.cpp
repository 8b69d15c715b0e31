#include "words/CharDiff.h"
#include "words/Characters.h"

#include <gtest/gtest.h>

#include <random>

using namespace mendra;
using CharDiff::Hunk;

namespace {

QList<Hunk> hunksOf(const QString& a, const QString& b)
{
    return CharDiff::hunks(Characters::split(a), Characters::split(b));
}

std::vector<int> idsOf(const QString& s)
{
    std::vector<int> out;
    for (QChar c : s)
        out.push_back(c.unicode());
    return out;
}

// Longest common subsequence by the full table: the length a shortest edit script must keep.
qint64 lcsLength(const std::vector<int>& a, const std::vector<int>& b)
{
    std::vector<std::vector<qint64>> t(a.size() + 1, std::vector<qint64>(b.size() + 1, 0));
    for (size_t i = a.size(); i-- > 0;)
        for (size_t j = b.size(); j-- > 0;)
            t[i][j] = a[i] == b[j] ? t[i + 1][j + 1] + 1 : std::max(t[i + 1][j], t[i][j + 1]);
    return t[0][0];
}

} // namespace

TEST(CharDiff, HunksOfSmallPairs)
{
    struct Case {
        const char* name;
        QString a;
        QString b;
        QList<Hunk> expected;
    };
    const Case cases[] = {
        {"identical", "abc", "abc", {}},
        {"both empty", "", "", {}},
        {"insertion into empty", "", "x", {{{0, 0}, {0, 1}}}},
        {"deletion to empty", "xy", "", {{{0, 2}, {0, 0}}}},
        {"kitten/sitting", "kitten", "sitting", {{{0, 1}, {0, 1}}, {{4, 5}, {4, 5}}, {{6, 6}, {6, 7}}}},
        // On a tie the deletion is taken first.
        {"swap", "ab", "ba", {{{0, 1}, {0, 0}}, {{2, 2}, {1, 2}}}},
        {"insertion before a kept character", "ab", "ca", {{{0, 0}, {0, 1}}, {{1, 2}, {2, 2}}}},
        {"change in the middle only", "the cat sat", "the cut sat", {{{5, 6}, {5, 6}}}},
        // Positions count user-perceived characters, and canonically equivalent ones are equal.
        {"decomposed equals composed", QString::fromUtf8("cafe\u0301!"), QString::fromUtf8("caf\u00e9!"), {}},
        {"combining mark added", "cafe ok", QString::fromUtf8("cafe\u0301 ok"), {{{3, 4}, {3, 4}}}},
        {"skin tone is one character", QString::fromUtf8("a\U0001F44D\U0001F3FDb"), QString::fromUtf8("a\U0001F44Db"),
         {{{1, 2}, {1, 2}}}},
        {"joined emoji after it", QString::fromUtf8("hi \U0001F469\u200D\U0001F4BB ok"), "hi ok",
         {{{3, 5}, {3, 3}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(hunksOf(c.a, c.b), c.expected);
    }
}

TEST(CharDiff, SearchStopsAfterSixHundredSteps)
{
    const QString a300(300, u'a');
    const QString b300(300, u'b');
    const QString a301(301, u'a');

    // Exactly 600 steps is still found: 300 deletions and 300 insertions, nothing kept.
    const auto found = CharDiff::matches(idsOf(a300), idsOf(b300));
    ASSERT_TRUE(found.has_value());
    EXPECT_TRUE(found->empty());

    // One step more is not, and the hunks fall back to one covering the whole change.
    EXPECT_FALSE(CharDiff::matches(idsOf(a301), idsOf(b300)).has_value());
    EXPECT_EQ(hunksOf(a301, b300), (QList<Hunk>{{{0, 301}, {0, 300}}}));

    const QString a400(400, u'x');
    const QString b400(400, u'y');
    EXPECT_FALSE(CharDiff::matches(idsOf(a400), idsOf(b400)).has_value());
    EXPECT_EQ(hunksOf(a400, b400), (QList<Hunk>{{{0, 400}, {0, 400}}}));
}

TEST(CharDiff, CommonEndsAreNotCountedAsSteps)
{
    // 1000 equal characters on each side leave a middle of 301 + 300 steps: too many, but the
    // fallback hunk covers only the middle.
    const QString head(1000, u'h');
    const QString tail(1000, u't');
    const QString a = head + QString(301, u'a') + tail;
    const QString b = head + QString(300, u'b') + tail;
    EXPECT_EQ(hunksOf(a, b), (QList<Hunk>{{{1000, 1301}, {1000, 1300}}}));

    // A few scattered changes in long texts are found exactly.
    QString c;
    for (int i = 0; i < 2000; ++i)
        c += QChar(u'a' + i % 26);
    QString d = c;
    d[10] = u'X';
    d.insert(1500, u"YZ");
    EXPECT_EQ(hunksOf(c, d), (QList<Hunk>{{{10, 11}, {10, 11}}, {{1500, 1500}, {1500, 1502}}}));
}

// Random pairs over a small alphabet: the kept pairs are a valid common subsequence of optimal
// length, and the hunks rebuild the second text from the first.
TEST(CharDiff, MatchesAreAnOptimalCommonSubsequenceAndHunksRebuildTheText)
{
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> letter('a', 'c');
    std::uniform_int_distribution<int> length(0, 14);
    for (int round = 0; round < 3000; ++round) {
        std::vector<int> a(size_t(length(rng)));
        std::vector<int> b(size_t(length(rng)));
        for (int& x : a)
            x = letter(rng);
        for (int& x : b)
            x = letter(rng);
        SCOPED_TRACE(round);

        const auto found = CharDiff::matches(a, b);
        ASSERT_TRUE(found.has_value());
        qint64 lastX = -1;
        qint64 lastY = -1;
        for (const auto& [x, y] : *found) {
            ASSERT_GT(x, lastX);
            ASSERT_GT(y, lastY);
            ASSERT_EQ(a[size_t(x)], b[size_t(y)]);
            lastX = x;
            lastY = y;
        }
        ASSERT_EQ(qint64(found->size()), lcsLength(a, b));

        std::vector<int> rebuilt;
        qint64 c = 0;
        for (const Hunk& h : CharDiff::hunks(a, b)) {
            ASSERT_GE(h.old.lower, c);
            ASSERT_FALSE(h.old.isEmpty() && h.new_.isEmpty());
            rebuilt.insert(rebuilt.end(), a.begin() + c, a.begin() + h.old.lower);
            rebuilt.insert(rebuilt.end(), b.begin() + h.new_.lower, b.begin() + h.new_.upper);
            c = h.old.upper;
        }
        rebuilt.insert(rebuilt.end(), a.begin() + c, a.end());
        ASSERT_EQ(rebuilt, b);
    }
}
