/*
 * Checks how a corrected text is compared with its original, from single tokens up to the list of
 * changed words. Tokens are split at whitespace, core() strips the punctuation around them,
 * edits() pairs old and new words with their place in the fixed text, and between() reduces those
 * to distinct changes. TextDiff does a simpler count that includes punctuation. Both comparisons
 * have a size limit, tested at its edge, and canonically equivalent spellings count as equal.
 */
#include "words/TextDiff.h"
#include "words/WordChanges.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace mendra;
using WordChanges::Token;

namespace {

// Builds a text of distinct words: prefix "a" and count 3 give "a0 a1 a2". Texts with different
// prefixes share no word.
QString numbered(const QString& prefix, int count)
{
    QStringList words;
    for (int i = 0; i < count; ++i)
        words << prefix + QString::number(i);
    return words.join(u' ');
}

struct TokensCase {
    const char* name;
    QString text;
    QList<Token> tokens;
};

TEST(WordChanges, TokensAreWhitespaceSeparatedWithUtf16Offsets)
{
    // Offsets count code units from the start of the text: in the mixed row "bc" starts at 5 and
    // "d" at 8. A space carrying a combining accent is skipped as one unit of whitespace, so the x
    // after it is at 2.
    const TokensCase cases[] = {
        {"empty", u""_qs, {}},
        {"whitespace only", u" \t\n"_qs, {}},
        {"mixed whitespace", u"  a  bc\td\n"_qs, {{u"a"_qs, 2}, {u"bc"_qs, 5}, {u"d"_qs, 8}}},
        {"punctuation stays", u"Hi, you."_qs, {{u"Hi,"_qs, 0}, {u"you."_qs, 4}}},
        {"emoji counts two units", u"😀 teh"_qs, {{u"😀"_qs, 0}, {u"teh"_qs, 3}}},
        {"no-break and ideographic spaces separate", u"a\u00A0b\u3000c"_qs,
         {{u"a"_qs, 0}, {u"b"_qs, 2}, {u"c"_qs, 4}}},
        {"a space carrying a mark is whitespace", u" \u0301x"_qs, {{u"x"_qs, 2}}},
        {"zero-width space does not separate", u"a\u200Bb"_qs, {{u"a\u200Bb"_qs, 0}}},
        {"cjk clause is one token", u"我很好。 你呢"_qs, {{u"我很好。"_qs, 0}, {u"你呢"_qs, 5}}},
        {"devanagari", u"नमस्ते दुनिया"_qs, {{u"नमस्ते"_qs, 0}, {u"दुनिया"_qs, 7}}},
        {"CR LF", u"a\r\nb"_qs, {{u"a"_qs, 0}, {u"b"_qs, 3}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WordChanges::tokens(c.text), c.tokens);
    }
}

struct CoreCase {
    QString token;
    QString core;
    qint64 offset;
};

TEST(WordChanges, CoreStripsPunctuationAndSymbolsButAtAndHash)
{
    // The offset is where the core begins inside the token: the bracket and the two-unit emoji put
    // "teh" at 3. A token without a letter, such as "42" or "$5", has an empty core and offset 0,
    // whereas "1st" stays whole. The signs @ and # are kept at either end.
    const CoreCase cases[] = {
        {u"“Hello,”"_qs, u"Hello"_qs, 1},
        {u"@name"_qs, u"@name"_qs, 0},
        {u"#tag"_qs, u"#tag"_qs, 0},
        {u"x@"_qs, u"x@"_qs, 0},
        {u"42"_qs, u""_qs, 0},
        {u"--"_qs, u""_qs, 0},
        {u"$5"_qs, u""_qs, 0},
        {u"1st"_qs, u"1st"_qs, 0},
        {u"don't"_qs, u"don't"_qs, 0},
        {u"'tis'"_qs, u"tis"_qs, 1},
        {u"(😀teh)"_qs, u"teh"_qs, 3},
        {u"¿Qué?"_qs, u"Qué"_qs, 1},
        {u"«слово»"_qs, u"слово"_qs, 1},
        {u"(λέξη)"_qs, u"λέξη"_qs, 1},
        {u"。漢字、"_qs, u"漢字"_qs, 1},
        {u"،سلام؟"_qs, u"سلام"_qs, 1},
        {u"e\u0301!"_qs, u"e\u0301"_qs, 0},
        {u"\u0301"_qs, u"\u0301"_qs, 0},
        {u"😀"_qs, u""_qs, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.token.toStdString());
        EXPECT_EQ(WordChanges::core(c.token), std::make_pair(c.core, c.offset));
    }
}

struct EditsCase {
    const char* name;
    QString before, fixed;
    QList<WordEdit> edits;
};

TEST(WordChanges, EditsPairSingleWordsInFixedTextOrder)
{
    // The span refers to the fixed text, so "quik" to "quick" gives {4, 5}. A run of changed
    // tokens is paired only if both sides have the same number: "alot" to "a lot" yields nothing.
    // In the tie row the first "the" counts as inserted and the last "teh" as deleted, with a
    // match between them, so no pair forms.
    const EditsCase cases[] = {
        {"equal texts", u"teh cat"_qs, u"teh cat"_qs, {}},
        {"canonically equal texts", u"café"_qs, u"cafe\u0301"_qs, {}},
        {"one word", u"teh cat"_qs, u"the cat"_qs, {{{u"teh"_qs, u"the"_qs}, {0, 3}}}},
        {"inside a sentence", u"I saw teh cat."_qs, u"I saw the cat."_qs, {{{u"teh"_qs, u"the"_qs}, {6, 3}}}},
        {"punctuation only", u"Hello,"_qs, u"Hello!"_qs, {}},
        {"word with its punctuation", u"“teh”"_qs, u"“the”"_qs, {{{u"teh"_qs, u"the"_qs}, {1, 3}}}},
        {"a split word", u"alot"_qs, u"a lot"_qs, {}},
        {"two joined words", u"can not"_qs, u"cannot"_qs, {}},
        {"same change twice", u"teh teh"_qs, u"the the"_qs,
         {{{u"teh"_qs, u"the"_qs}, {0, 3}}, {{u"teh"_qs, u"the"_qs}, {4, 3}}}},
        {"after an emoji", u"😀 teh"_qs, u"😀 the"_qs, {{{u"teh"_qs, u"the"_qs}, {3, 3}}}},
        {"a number is no word", u"at 5pm 42"_qs, u"at 5pm 43"_qs, {}},
        {"greek", u"το λαθος"_qs, u"το λάθος"_qs, {{{u"λαθος"_qs, u"λάθος"_qs}, {3, 5}}}},
        {"cyrillic", u"Превет мир"_qs, u"Привет мир"_qs, {{{u"Превет"_qs, u"Привет"_qs}, {0, 6}}}},
        {"decomposed accent added", u"un cafe"_qs, u"un cafe\u0301"_qs, {{{u"cafe"_qs, u"cafe\u0301"_qs}, {3, 5}}}},
        {"cjk clause", u"我很好 你"_qs, u"我很好。 你"_qs, {}},
        {"arabic", u"سلاام عليكم"_qs, u"سلام عليكم"_qs, {{{u"سلاام"_qs, u"سلام"_qs}, {0, 4}}}},
        {"a tie takes the fixed token first", u"teh teh"_qs, u"the teh"_qs, {}},
        {"insertion and a change", u"I teh cat"_qs, u"I saw the cat"_qs, {}},
        {"two changes in a row", u"teh quik fox"_qs, u"the quick fox"_qs,
         {{{u"teh"_qs, u"the"_qs}, {0, 3}}, {{u"quik"_qs, u"quick"_qs}, {4, 5}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WordChanges::edits(c.before, c.fixed), c.edits);
    }
}

TEST(WordChanges, EditsGiveUpAboveAMillionCells)
{
    // The limit is the product of the word counts: 1001 times 1000 is over a million and gives up,
    // while 1000 times 1000 is exactly a million and is still worked out in full.
    const QString thousand = numbered(u"b"_qs, 1000);
    EXPECT_TRUE(WordChanges::edits(numbered(u"a"_qs, 1001), thousand).isEmpty());
    const QList<WordEdit> full = WordChanges::edits(numbered(u"a"_qs, 1000), thousand);
    ASSERT_EQ(full.size(), 1000);
    EXPECT_EQ(full.front(), (WordEdit{{u"a0"_qs, u"b0"_qs}, {0, 2}}));
}

TEST(WordChanges, BetweenKeepsDistinctChangesInFirstOrder)
{
    EXPECT_EQ(WordChanges::between(u"teh teh"_qs, u"the the"_qs), (QList<WordChange>{{u"teh"_qs, u"the"_qs}}));
    // Five changed words give three entries, in the order each change first appears.
    EXPECT_EQ(WordChanges::between(u"b teh a teh b"_qs, u"be the at the be"_qs),
              (QList<WordChange>{{u"b"_qs, u"be"_qs}, {u"teh"_qs, u"the"_qs}, {u"a"_qs, u"at"_qs}}));
    // Canonically equivalent originals are one change.
    EXPECT_EQ(WordChanges::between(u"café cafe\u0301"_qs, u"cafe cafe"_qs),
              (QList<WordChange>{{u"café"_qs, u"cafe"_qs}}));
}

TEST(WordChanges, ChangesCompareAndHashCanonically)
{
    const WordChange composed{u"café"_qs, u"naïve"_qs};
    const WordChange decomposed{u"cafe\u0301"_qs, u"nai\u0308ve"_qs};
    EXPECT_EQ(composed, decomposed);
    // Equal values must hash alike, otherwise the set lookup below would miss the decomposed
    // spelling.
    EXPECT_EQ(qHash(composed), qHash(decomposed));
    EXPECT_NE(composed, (WordChange{u"Café"_qs, u"naïve"_qs}));

    QSet<WordEdit> edits{{composed, {3, 4}}};
    EXPECT_TRUE(edits.contains(WordEdit{decomposed, {3, 4}}));
    // An edit also includes its span, so the same change with another length or location is a
    // different edit.
    EXPECT_FALSE(edits.contains(WordEdit{decomposed, {3, 5}}));
    EXPECT_FALSE(edits.contains(WordEdit{decomposed, {4, 4}}));
}

struct CountCase {
    const char* name;
    QString before, fixed;
    int count;
};

TEST(TextDiff, ChangedWordCount)
{
    // The numbers fit a count of fixed-text words without a partner, raised to 1 whenever the
    // texts differ. A split word gives 2, while a deletion, an emptied text or a change in spacing
    // alone gives 1.
    const CountCase cases[] = {
        {"equal", u"a b"_qs, u"a b"_qs, 0},
        {"canonically equal", u"café"_qs, u"cafe\u0301"_qs, 0},
        {"one word", u"teh cat"_qs, u"the cat"_qs, 1},
        {"a split word", u"alot"_qs, u"a lot"_qs, 2},
        {"a deleted word", u"a b c"_qs, u"a c"_qs, 1},
        {"an inserted word", u"a c"_qs, u"a b c"_qs, 1},
        {"whitespace only", u"a b"_qs, u"a  b"_qs, 1},
        {"punctuation counts", u"Hello,"_qs, u"Hello!"_qs, 1},
        {"greek", u"το λαθος εδώ"_qs, u"το λάθος εδώ"_qs, 1},
        {"cjk clause is one word", u"我很好"_qs, u"我很好。"_qs, 1},
        {"empty before", u""_qs, u"a b"_qs, 2},
        {"emptied", u"a b"_qs, u""_qs, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextDiff::changedWordCount(c.before, c.fixed), c.count);
    }
}

TEST(TextDiff, ChangedWordCountFallsBackAboveFourMillionCells)
{
    // 2000 times 2000 is exactly the limit and still gets the full count. Above it only the
    // difference in word counts is used, with a minimum of 1: 2001 against 2001 gives 1, and 2001
    // against 2004 gives 3.
    EXPECT_EQ(TextDiff::changedWordCount(numbered(u"a"_qs, 2000), numbered(u"b"_qs, 2000)), 2000);
    EXPECT_EQ(TextDiff::changedWordCount(numbered(u"a"_qs, 2001), numbered(u"b"_qs, 2001)), 1);
    EXPECT_EQ(TextDiff::changedWordCount(numbered(u"a"_qs, 2001), numbered(u"b"_qs, 2004)), 3);
}

TEST(TextDiff, WordsAreNonWhitespaceRuns)
{
    // Unlike core(), this keeps punctuation and emoji, so "one," retains its comma.
    EXPECT_EQ(TextDiff::words(u"  one,\ttwo\n\nthree 😀 "_qs),
              (QStringList{u"one,"_qs, u"two"_qs, u"three"_qs, u"😀"_qs}));
    EXPECT_TRUE(TextDiff::words(u" \n "_qs).isEmpty());
}

} // namespace
