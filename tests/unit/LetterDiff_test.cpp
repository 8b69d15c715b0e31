/*
 * Checks the letter-by-letter edit script between two words. A table pins exact scripts and the
 * pairs that get none, each script flattened to text so that a mismatch prints readably. A
 * randomized test then rebuilds both words from the script, which catches lost or misplaced
 * letters that the fixed cases do not cover. In both tests an empty optional means that no script
 * was given, so it is checked before the script is used.
 */
#include "words/LetterDiff.h"

#include <gtest/gtest.h>

#include <random>

using namespace mendra;
using LetterDiff::Kind;

namespace {

// "=t -e =h +e": keep t, remove e, keep h, add e.
QString script(const QList<LetterDiff::Op>& ops)
{
    QStringList steps;
    for (const auto& op : ops)
        steps << QString(op.kind == Kind::keep ? u'=' : op.kind == Kind::remove ? u'-' : u'+') + op.letter;
    return steps.join(u' ');
}

} // namespace

TEST(LetterDiff, Scripts)
{
    struct Case {
        QString from;
        QString to;
        std::optional<QString> expected;
    };
    // Forty letters is the longest word these cases get a script for: 40 against 40 gives one,
    // while 40 against 41 and 41 against 41 give none, however much the words share.
    const QString forty(40, u'q');
    const Case cases[] = {
        {"teh", "the", "=t -e =h +e"},
        {"recieve", "receive", "=r =e =c -i =e +i =v =e"},
        {"cat", "cut", "=c -a +u =t"},
        {"a", "b", std::nullopt},
        {"ab", "xy", std::nullopt},
        {"ab", "ax", "=a -b +x"}, // one shared letter is exactly half of two
        {"", "a", std::nullopt},
        {"a", "", std::nullopt},
        {QString(41, u'q'), QString(41, u'q'), std::nullopt},
        {forty, forty + u'q', std::nullopt},
        // Letters are user-perceived characters, compared canonically; the kept one is the original's.
        {QString::fromUtf8("cafe\u0301s"), QString::fromUtf8("caf\u00e9"), QString::fromUtf8("=c =a =f =e\u0301 -s")},
        {QString::fromUtf8("\U0001F44D\U0001F3FDok"), QString::fromUtf8("\U0001F44Dok"),
         QString::fromUtf8("-\U0001F44D\U0001F3FD +\U0001F44D =o =k")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.from + QStringLiteral(" -> ") + c.to));
        const auto ops = LetterDiff::ops(c.from, c.to);
        // Both sides must agree on presence here, because *c.expected below is read whenever ops
        // holds a script.
        ASSERT_EQ(ops.has_value(), c.expected.has_value());
        if (ops) {
            EXPECT_EQ(script(*ops), *c.expected);
        }
    }

    const auto same = LetterDiff::ops(forty, forty);
    ASSERT_TRUE(same.has_value());
    EXPECT_EQ(same->size(), 40);
    EXPECT_TRUE(std::all_of(same->begin(), same->end(), [](const auto& op) { return op.kind == Kind::keep; }));
}

TEST(LetterDiff, BeforeAndAfterGiveBackBothWords)
{
    // The fixed seed draws the same pairs on each run with the same standard library, so a failure
    // can be repeated.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> length(1, 12);
    // The last letter takes two UTF-16 units, so a script that split words by QChar would break
    // it. Words stay within 12 letters, well under the forty above.
    const QStringList alphabet{"a", "b", "c", QString::fromUtf8("\u00e9"), QString::fromUtf8("\U0001F600")};
    std::uniform_int_distribution<int> pick(0, int(alphabet.size()) - 1);
    int scripts = 0;
    for (int round = 0; round < 2000; ++round) {
        QString from;
        QString to;
        for (int k = length(rng); k > 0; --k)
            from += alphabet[pick(rng)];
        for (int k = length(rng); k > 0; --k)
            to += alphabet[pick(rng)];
        const auto ops = LetterDiff::ops(from, to);
        if (!ops)
            continue;
        ++scripts;
        EXPECT_EQ(LetterDiff::before(*ops), from);
        EXPECT_EQ(LetterDiff::after(*ops), to);
    }
    EXPECT_GT(scripts, 1000); // most random pairs over five letters share enough
}
