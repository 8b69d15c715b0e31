/*
 * Checks where misspelt words are marked in a text. TypoMarks::ranges takes a list of words and a
 * text and returns spans of location and length, counted in UTF-16 code units and ordered by
 * location.
 */
#include "words/TypoMarks.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace mendra;

namespace {

struct MarksCase {
    const char* name;
    QStringList words;
    QString text;
    QList<TextSpan> expected;
};

TEST(TypoMarks, FindsWholeWordCaseSensitiveOccurrencesInCodeUnits)
{
    // A letter or digit next to a match rules it out, and so does an ASCII apostrophe, but not a
    // typographic one. In the first row only the words at 0 and 19 remain. Words are matched
    // literally, so "c++" does not hit "cc". An emoji takes two units, which puts the word after
    // it and a space at 3. Empty words are skipped and a repeated word counts once.
    const MarksCase cases[] = {
        {"whole words only", {u"teh"_qs}, u"teh tehs teh's Teh teh"_qs, {{0, 3}, {19, 3}}},
        {"typographic apostrophe does not guard", {u"teh"_qs}, u"teh’s"_qs, {{0, 3}}},
        {"digits guard", {u"teh"_qs}, u"teh2 2teh teh"_qs, {{10, 3}}},
        {"punctuation around is fine", {u"teh"_qs}, u"(teh), \"teh\"."_qs, {{1, 3}, {8, 3}}},
        {"full stop is literal", {u"e.g"_qs}, u"e.g. eng"_qs, {{0, 3}}},
        {"parenthesis is literal", {u"(sic)"_qs}, u"a (sic) b"_qs, {{2, 5}}},
        {"other metacharacters are literal", {u"c++"_qs, u"[x]"_qs, u"a\\b"_qs, u"$5"_qs, u"^|?*{1}"_qs},
         u"c++ [x] a\\b $5 ^|?*{1} cc"_qs, {{0, 3}, {4, 3}, {8, 3}, {12, 2}, {15, 7}}},
        {"offsets count an emoji as two units", {u"teh"_qs}, u"😀 teh"_qs, {{3, 3}}},
        {"greek", {u"λάθος"_qs}, u"ένα λάθος, λάθοςς"_qs, {{4, 5}}},
        {"cyrillic", {u"кот"_qs}, u"кот котик кот."_qs, {{0, 3}, {10, 3}}},
        {"cjk runs on into letters", {u"漢字"_qs}, u"漢字です 漢字 。"_qs, {{5, 2}}},
        {"devanagari", {u"नमस्ते"_qs}, u"नमस्ते दुनिया"_qs, {{0, 6}}},
        {"arabic", {u"سلام"_qs}, u"سلام، عالم"_qs, {{0, 4}}},
        {"empty and repeated words", {u""_qs, u"teh"_qs, u"teh"_qs}, u"teh teh"_qs, {{0, 3}, {4, 3}}},
        {"sorted across words", {u"b"_qs, u"a"_qs}, u"a b a b"_qs, {{0, 1}, {2, 1}, {4, 1}, {6, 1}}},
        {"empty text", {u"teh"_qs}, u""_qs, {}},
        {"no words", {}, u"teh"_qs, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TypoMarks::ranges(c.words, c.text), c.expected);
    }
}

TEST(TypoMarks, OverlappingWordsStartingTogetherBothCount)
{
    QList<TextSpan> got = TypoMarks::ranges({u"new york"_qs, u"new"_qs}, u"in new york"_qs);
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[0].location, 3);
    EXPECT_EQ(got[1].location, 3);
    // Both spans start at 3, and their order relative to each other is not promised, so the test
    // sorts by length before comparing.
    std::sort(got.begin(), got.end(), [](const TextSpan& a, const TextSpan& b) { return a.length < b.length; });
    EXPECT_EQ(got, (QList<TextSpan>{{3, 3}, {3, 8}}));
}

} // namespace
