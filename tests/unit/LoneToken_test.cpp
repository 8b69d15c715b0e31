/*
 * Checks two questions about a piece of text: whether it is a single token once trimmed, and
 * whether that token is an ordinary word. The first looks only at whitespace, so codes and emoji
 * pass; the second also limits letters, capitals, joiners and punctuation. Tables of named cases
 * drive both, and a last test pins the two character lists that the word rule draws on.
 */
#include "words/LoneToken.h"

#include <gtest/gtest.h>

using namespace mendra;

namespace {

// One row for either table; the name goes into the trace, since many of the texts are hard to tell
// apart in a failure message.
struct TokenCase {
    const char* name;
    QString text;
    bool expected;
};

TEST(LoneToken, IsSingleWhenTrimmedTextHasNoWhitespace)
{
    // Whitespace is meant in the Unicode sense, so no-break and ideographic spaces separate words,
    // while the zero-width space and the joiners inside an emoji sequence do not. In the last row
    // the leading space is trimmed although it forms one visible character with the accent after
    // it.
    const TokenCase cases[] = {
        {"empty", u""_qs, false},
        {"spaces only", u"   "_qs, false},
        {"newlines and tabs only", u"\n\t\r\n"_qs, false},
        {"two words", u"two words"_qs, false},
        {"surrounding spaces", u"  word  "_qs, true},
        {"trailing newline", u"word\n"_qs, true},
        {"no-break space inside", u"a\u00A0b"_qs, false},
        {"ideographic space inside", u"漢\u3000字"_qs, false},
        {"zero-width space is not whitespace", u"a\u200Bb"_qs, true},
        {"a code", u"A1-B2/c3.txt"_qs, true},
        {"cjk", u"漢字"_qs, true},
        {"emoji sequence", u" 👨\u200D👩\u200D👧 "_qs, true},
        {"space with a combining mark leads", u" \u0301abc"_qs, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LoneToken::isSingle(c.text), c.expected);
    }
}

TEST(LoneToken, IsPlainWord)
{
    // The upper bound: thirty letters pass, and the same string with one more "a" is refused
    // further down.
    const QString thirty = QString(30, u'a');
    // A plain word has 2 to 30 letters and at most one joiner, which needs a letter on both sides.
    // Sentence marks may follow but not lead. Capitals may stand first or, in words of up to five
    // letters, throughout: "ABCDE" passes and "ABCDEF" does not. A combining accent adds no
    // letter, so the decomposed "CAFE" with its accent counts four.
    const TokenCase cases[] = {
        // shapes that are plain words
        {"lower case", u"hello"_qs, true},
        {"capitalised", u"Hello"_qs, true},
        {"apostrophe joiner", u"don't"_qs, true},
        {"typographic apostrophe joiner", u"l’été"_qs, true},
        {"hyphen joiner", u"e-mail"_qs, true},
        {"short all caps", u"NASA"_qs, true},
        {"five letters all caps", u"ABCDE"_qs, true},
        {"trailing exclamation", u"Hello!"_qs, true},
        {"trailing comma", u"Hello,"_qs, true},
        {"trailing ellipsis", u"hello…"_qs, true},
        {"several trailing marks", u"hello?!"_qs, true},
        {"surrounded by whitespace", u"  hello.\n"_qs, true},
        {"two letters", u"ok"_qs, true},
        {"thirty letters", thirty, true},
        {"decomposed accents", u"Cafe\u0301"_qs, true},
        {"decomposed all caps", u"CAFE\u0301"_qs, true},
        {"greek", u"Αθήνα"_qs, true},
        {"greek all caps of five", u"ΑΘΗΝΑ"_qs, true},
        {"cyrillic", u"Привет"_qs, true},
        {"cyrillic acronym", u"ООН"_qs, true},
        {"cjk letters have no case", u"漢字"_qs, true},
        {"devanagari", u"नमस्ते"_qs, true},
        {"arabic", u"سلام"_qs, true},
        // shapes that are not
        {"empty", u""_qs, false},
        {"one letter", u"a"_qs, false},
        {"capital I", u"I"_qs, false},
        {"one han letter", u"漢"_qs, false},
        {"thirty-one letters", thirty + u"a"_qs, false},
        {"inner capital", u"camelCase"_qs, false},
        {"two capitals", u"MacLeod"_qs, false},
        {"capital after apostrophe", u"O'Neill"_qs, false},
        {"capital after hyphen", u"E-Mail"_qs, false},
        {"six letters all caps", u"ABCDEF"_qs, false},
        {"six cyrillic all caps", u"ПРИВЕТ"_qs, false},
        {"digit", u"abc1"_qs, false},
        {"arabic-indic digit", u"سلام\u0663"_qs, false},
        {"double hyphen", u"co--op"_qs, false},
        {"two joiners", u"ab-cd-ef"_qs, false},
        {"two apostrophes", u"rock'n'roll"_qs, false},
        {"leading joiner", u"'tis"_qs, false},
        {"trailing joiner", u"tis'"_qs, false},
        {"leading punctuation", u",hello"_qs, false},
        {"punctuation only", u"..."_qs, false},
        {"ellipsis only", u"\u2026"_qs, false},
        {"two words", u"hello world"_qs, false},
        {"file name", u"notes.txt"_qs, false},
        {"emoji", u"👍🏽👍🏽"_qs, false},
        {"word with emoji", u"hello😀"_qs, false},
        {"underscore", u"snake_case"_qs, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LoneToken::isPlainWord(c.text), c.expected);
    }
}

TEST(LoneToken, CharacterSetsAreTheSevenMarksAndThreeJoiners)
{
    // The lists are compared element by element, so a change of order fails as well as a change of
    // content. The parentheses around the expected list keep its commas from splitting the macro's
    // arguments.
    EXPECT_EQ(LoneToken::sentencePunctuation,
              (QStringList{u"."_qs, u","_qs, u"!"_qs, u"?"_qs, u":"_qs, u";"_qs, u"\u2026"_qs}));
    // Holds both the straight and the typographic apostrophe, which is why "don't" passes above in
    // either spelling.
    EXPECT_EQ(LoneToken::innerJoiners, (QStringList{u"-"_qs, u"'"_qs, u"\u2019"_qs}));
}

} // namespace
