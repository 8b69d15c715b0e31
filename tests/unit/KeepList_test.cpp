/*
 * Checks how a list of words is cleaned: entries are trimmed, empty ones are dropped, and of
 * canonically equivalent entries the first stays in the form it was given. The order of first
 * occurrence survives, and cleaning a clean list again changes nothing.
 */
#include "words/KeepList.h"

#include <gtest/gtest.h>

using namespace mendra;

namespace {

struct NormaliseCase {
    const char* name;
    QStringList in;
    QStringList out;
};

TEST(KeepList, NormaliseTrimsDropsEmptiesAndCanonicalDuplicatesInFirstOrder)
{
    // Sameness here is canonical equivalence, neither looks nor case: é as one code point and as e
    // with U+0301 is one word, while the Greek, Cyrillic and Latin capitals stay three.
    const NormaliseCase cases[] = {
        {"empty list", {}, {}},
        {"trim, empty, case kept", {u" a"_qs, u"a "_qs, u""_qs, u"A"_qs, u"b"_qs}, {u"a"_qs, u"A"_qs, u"b"_qs}},
        {"whitespace-only entries go", {u" \t\n"_qs, u"\u00A0"_qs, u"\u3000"_qs}, {}},
        {"inner spaces stay", {u"  New York "_qs, u"New  York"_qs}, {u"New York"_qs, u"New  York"_qs}},
        {"composed then decomposed keeps the first form", {u"café"_qs, u"cafe\u0301"_qs}, {u"café"_qs}},
        {"decomposed first keeps the decomposed form", {u"cafe\u0301"_qs, u"café"_qs}, {u"cafe\u0301"_qs}},
        {"hangul jamo against syllable", {u"\u1100\u1161"_qs, u"가"_qs}, {u"\u1100\u1161"_qs}},
        {"greek and cyrillic look-alikes differ", {u"Α"_qs, u"А"_qs, u"A"_qs}, {u"Α"_qs, u"А"_qs, u"A"_qs}},
        {"apostrophes differ", {u"don't"_qs, u"don’t"_qs}, {u"don't"_qs, u"don’t"_qs}},
        {"cjk, devanagari, arabic, emoji", {u"漢字"_qs, u" नमस्ते"_qs, u"سلام "_qs, u"👍🏽"_qs, u"漢字"_qs},
         {u"漢字"_qs, u"नमस्ते"_qs, u"سلام"_qs, u"👍🏽"_qs}},
        {"order of first occurrence", {u"c"_qs, u"b"_qs, u"c"_qs, u"a"_qs, u"b"_qs}, {u"c"_qs, u"b"_qs, u"a"_qs}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KeepList::normalise(c.in), c.out);
    }
}

TEST(KeepList, NormaliseIsIdempotentOnAFullList)
{
    QStringList words;
    // i % 700 makes entries 700 to 999 repeat word0 to word299, which leaves 700 distinct words.
    for (int i = 0; i < 1000; ++i)
        words << QStringLiteral(" word%1 ").arg(i % 700);
    const QStringList once = KeepList::normalise(words);
    EXPECT_EQ(once.size(), 700);
    EXPECT_EQ(once.front(), u"word0"_qs);
    EXPECT_EQ(KeepList::normalise(once), once);
}

} // namespace
