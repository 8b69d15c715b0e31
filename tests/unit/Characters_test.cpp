/*
 * Pins down how text is cut into user-perceived characters, how those are classified, normalised
 * and case-mapped, and how they become integer ids that can be compared. The larger tests walk a
 * table and put the row's name or input in a SCOPED_TRACE, so a failure says which row broke.
 * Composed and decomposed spellings of the same letter recur throughout, because the functions
 * must treat them as one character. In the id tests one object serves all the expectations, so the
 * order of calls there is part of what is checked.
 */
#include "words/Characters.h"

#include <gtest/gtest.h>

using namespace mendra;

namespace {

// The expected clusters stand in text order, and their number also serves as the expected result
// of count().
struct SplitCase {
    const char* name;
    QString text;
    QStringList characters;
};

TEST(Characters, SplitsIntoExtendedGraphemeClusters)
{
    // Flags pair up from the left, so four regional indicators (eight UTF-16 units) give two
    // characters. Order matters for line ends too: CR LF stays whole, while LF CR is cut.
    const SplitCase cases[] = {
        {"empty", u""_qs, {}},
        {"ascii", u"ab c"_qs, {u"a"_qs, u"b"_qs, u" "_qs, u"c"_qs}},
        {"CR LF is one", u"a\r\nb"_qs, {u"a"_qs, u"\r\n"_qs, u"b"_qs}},
        {"LF CR is two", u"\n\r"_qs, {u"\n"_qs, u"\r"_qs}},
        {"decomposed e acute", u"e\u0301x"_qs, {u"e\u0301"_qs, u"x"_qs}},
        {"two combining marks", u"a\u0301\u0327"_qs, {u"a\u0301\u0327"_qs}},
        {"greek with tonos", u"ά\u0342ς"_qs, {u"ά\u0342"_qs, u"ς"_qs}},
        {"cyrillic", u"Жи\u0306"_qs, {u"Ж"_qs, u"и\u0306"_qs}},
        {"cjk", u"漢字"_qs, {u"漢"_qs, u"字"_qs}},
        {"devanagari vowel sign", u"निक"_qs, {u"नि"_qs, u"क"_qs}},
        {"arabic with harakat", u"سَلام"_qs, {u"سَ"_qs, u"ل"_qs, u"ا"_qs, u"م"_qs}},
        {"hangul jamo", u"\u1100\u1161\u11A8!"_qs, {u"\u1100\u1161\u11A8"_qs, u"!"_qs}},
        {"emoji outside the BMP", u"😀a"_qs, {u"😀"_qs, u"a"_qs}},
        {"skin tone", u"👍🏽👍"_qs, {u"👍🏽"_qs, u"👍"_qs}},
        {"zwj family", u"👨\u200D👩\u200D👧."_qs, {u"👨\u200D👩\u200D👧"_qs, u"."_qs}},
        {"flags pair up", u"🇳🇱🇩🇪"_qs, {u"🇳🇱"_qs, u"🇩🇪"_qs}},
        {"keycap", u"1\uFE0F\u20E3"_qs, {u"1\uFE0F\u20E3"_qs}},
        {"space takes a following mark", u" \u0301a"_qs, {u" \u0301"_qs, u"a"_qs}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList got;
        // Each piece is copied into a QString so that the list can be compared with the expected
        // QStringList.
        for (QStringView v : Characters::split(c.text))
            got << v.toString();
        EXPECT_EQ(got, c.characters);
        EXPECT_EQ(Characters::count(c.text), c.characters.size());
        // Boundaries are UTF-16 offsets and include both ends: for "😀a" the last one is 3, though
        // there are two characters. Empty text still has a boundary, with front and back both 0,
        // so callers may read either end without a check.
        const auto b = Characters::boundaries(c.text);
        ASSERT_FALSE(b.empty());
        EXPECT_EQ(b.front(), 0);
        EXPECT_EQ(b.back(), c.text.size());
    }
}

TEST(Characters, LoneSurrogatesStandAlone)
{
    // The "a" keeps the high and the low surrogate from forming a pair, so each counts as a code
    // point and as a character of its own. In the last expectation a proper pair counts once:
    // three units, two code points.
    const QString text = QString(QChar(0xD83D)) + u"a"_qs + QString(QChar(0xDE00));
    EXPECT_EQ(Characters::count(text), 3);
    EXPECT_EQ(Characters::codePointCount(text), 3);
    EXPECT_EQ(Characters::codePointCount(u"😀a"_qs), 2);
}

// The three flags are independent: a character may be both letter and number, or none of the
// three.
struct ClassCase {
    const char* name;
    QString character;
    bool letter, number, whitespace;
};

// Only the first code point decides, so a space carrying an accent is still white space. Letter
// means alphabetic here, which is wider than the general category: the vowel sign U+093F is a mark
// and U+216B a letter number, yet both count. Number likewise takes in fractions and superscripts,
// not just decimal digits. Empty input belongs to no class.
TEST(Characters, ClassesFollowTheFirstCodePointsProperties)
{
    const ClassCase cases[] = {
        {"latin", u"a"_qs, true, false, false},
        {"decomposed", u"e\u0301"_qs, true, false, false},
        {"greek", u"Ω"_qs, true, false, false},
        {"cyrillic", u"ж"_qs, true, false, false},
        {"han", u"漢"_qs, true, false, false},
        {"han numeral is both", u"五"_qs, true, true, false},
        {"roman numeral is both", u"\u216B"_qs, true, true, false},
        {"devanagari vowel sign is alphabetic", u"\u093F"_qs, true, false, false},
        {"arabic letter", u"س"_qs, true, false, false},
        {"digit", u"7"_qs, false, true, false},
        {"arabic-indic digit", u"\u0663"_qs, false, true, false},
        {"vulgar fraction", u"½"_qs, false, true, false},
        {"superscript two", u"²"_qs, false, true, false},
        {"space", u" "_qs, false, false, true},
        {"space with a mark", u" \u0301"_qs, false, false, true},
        {"no-break space", u"\u00A0"_qs, false, false, true},
        {"ideographic space", u"\u3000"_qs, false, false, true},
        {"newline", u"\n"_qs, false, false, true},
        {"zero-width space is not white space", u"\u200B"_qs, false, false, false},
        {"emoji", u"😀"_qs, false, false, false},
        {"apostrophe", u"'"_qs, false, false, false},
        {"empty", u""_qs, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Characters::isLetter(c.character), c.letter);
        EXPECT_EQ(Characters::isNumber(c.character), c.number);
        EXPECT_EQ(Characters::isWhitespace(c.character), c.whitespace);
    }
}

// Cased is listed separately because it can't be derived from the other two: a titlecase letter is
// cased but neither upper nor lower.
struct CaseCase {
    const char* name;
    QString character;
    bool cased, upper, lower;
};

TEST(Characters, CaseUsesPropertiesAndFullMappings)
{
    // Upper and lower aren't opposites either, as the modifier letter has both. The sharp s and
    // the ligature are lowercase although their capitals take two letters, and the Deseret row
    // needs its surrogate pair read as one code point.
    const CaseCase cases[] = {
        {"A", u"A"_qs, true, true, false},
        {"a", u"a"_qs, true, false, true},
        {"decomposed capital E acute", u"E\u0301"_qs, true, true, false},
        {"decomposed small e acute", u"e\u0301"_qs, true, false, true},
        {"greek capital sigma", u"Σ"_qs, true, true, false},
        {"greek final sigma", u"ς"_qs, true, false, true},
        {"cyrillic capital", u"Ж"_qs, true, true, false},
        {"sharp s", u"ß"_qs, true, false, true},
        {"fi ligature", u"\uFB01"_qs, true, false, true},
        {"titlecase dz is cased but neither", u"\u01C5"_qs, true, false, false},
        {"modifier capital A has both", u"\u1D2C"_qs, true, true, true},
        {"han has no case", u"漢"_qs, false, false, false},
        {"devanagari has no case", u"क"_qs, false, false, false},
        {"arabic has no case", u"س"_qs, false, false, false},
        {"digit", u"1"_qs, false, false, false},
        {"emoji", u"😀"_qs, false, false, false},
        {"deseret capital outside the BMP", u"\U00010400"_qs, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Characters::isCased(c.character), c.cased);
        EXPECT_EQ(Characters::isUppercase(c.character), c.upper);
        EXPECT_EQ(Characters::isLowercase(c.character), c.lower);
    }
}

TEST(Characters, NormalFormsAndEquality)
{
    EXPECT_EQ(Characters::nfc(u"e\u0301"_qs), u"é"_qs);
    // Even a single code point can change: the angstrom sign becomes U+00C5.
    EXPECT_EQ(Characters::nfc(u"\u212B"_qs), u"Å"_qs);
    EXPECT_EQ(Characters::nfc(u"\u1100\u1161\u11A8"_qs), u"각"_qs);
    EXPECT_EQ(Characters::nfc(u"ab\u0301c\u0327\u0301e\u0301"_qs), u"ab\u0301ḉé"_qs); // no precomposed b acute
    EXPECT_EQ(Characters::nfc(u"already é 😀"_qs), u"already é 😀"_qs);
    EXPECT_TRUE(Characters::isNfc(u"plain"_qs));
    EXPECT_FALSE(Characters::isNfc(u"e\u0301"_qs));

    // Equality is canonical equivalence only; letter case and the shape of an apostrophe still
    // make a difference.
    EXPECT_TRUE(Characters::equal(u"caf\u00E9"_qs, u"cafe\u0301"_qs));
    EXPECT_TRUE(Characters::equal(u"\u1100\u1161"_qs, u"가"_qs));
    EXPECT_FALSE(Characters::equal(u"a"_qs, u"A"_qs));
    EXPECT_FALSE(Characters::equal(u"don't"_qs, u"don’t"_qs));
}

TEST(Characters, CaseMappingsAreFullAndLocaleIndependent)
{
    EXPECT_EQ(Characters::lowercased(u"HeLLo"_qs), u"hello"_qs);
    // A mapping may lengthen the text: one code point becomes two here, and "straße" grows from
    // six letters to seven.
    EXPECT_EQ(Characters::lowercased(u"İ"_qs), u"i\u0307"_qs);
    // The last sigma becomes ς and not σ, so the mapping has to see the whole word and can't be
    // applied letter by letter.
    EXPECT_EQ(Characters::lowercased(u"ΟΔΟΣ"_qs), u"οδος"_qs);
    EXPECT_EQ(Characters::lowercased(u"ПРИВЕТ"_qs), u"привет"_qs);
    EXPECT_EQ(Characters::uppercased(u"straße"_qs), u"STRASSE"_qs);
    EXPECT_EQ(Characters::lowercased(u"漢字"_qs), u"漢字"_qs);
    EXPECT_EQ(Characters::lowercased(u""_qs), u""_qs);
}

TEST(Characters, TrimsWhitespaceAndNewlineCodePointsAtTheEdgesOnly)
{
    const std::pair<QString, QString> cases[] = {
        {u"  word  "_qs, u"word"_qs},
        {u"\t two words \n"_qs, u"two words"_qs},
        {u"\u00A0x\u2028"_qs, u"x"_qs},
        {u"\u0085x\u3000"_qs, u"x"_qs},
        {u"\u200Bx"_qs, u"\u200Bx"_qs},
        {u" \u0301a"_qs, u"\u0301a"_qs},
        {u"   "_qs, u""_qs},
        {u""_qs, u""_qs},
    };
    for (const auto& [in, out] : cases) {
        SCOPED_TRACE(in.toStdString());
        EXPECT_EQ(Characters::trimmed(in), out);
    }
}

TEST(CharacterIds, EqualIdsMeanCanonicallyEquivalentCharacters)
{
    CharacterIds ids;
    // A character whose normal form is a single code point has that code point as its id.
    EXPECT_EQ(ids.id(u"e\u0301"_qs), 0xE9);
    EXPECT_EQ(ids.id(u"é"_qs), 0xE9);
    EXPECT_EQ(ids.id(u"\u212B"_qs), 0xC5);
    EXPECT_EQ(ids.id(u"😀"_qs), 0x1F600);

    // Longer clusters get ids from firstClusterId upwards. The same cluster must get the same id
    // again from this object, and another skin tone a different one.
    const int toned = ids.id(u"👍🏽"_qs);
    EXPECT_GE(toned, CharacterIds::firstClusterId);
    EXPECT_EQ(ids.id(u"👍🏽"_qs), toned);
    EXPECT_NE(ids.id(u"👍🏾"_qs), toned);
    EXPECT_EQ(ids.id(u"\u1100\u1161\u11A8"_qs), ids.id(u"각"_qs));
    // Canonical ordering sorts marks of different combining classes, so both spellings have one
    // normal form.
    EXPECT_EQ(ids.id(u"a\u0301\u0327"_qs), ids.id(u"a\u0327\u0301"_qs)); // reordered marks

    std::vector<qsizetype> starts;
    EXPECT_EQ(ids.ids(u"a\u0301b😀"_qs, &starts), (std::vector<int>{0xE1, 'b', 0x1F600}));
    // One more entry than there are ids: the start of each character in UTF-16 units, then the end
    // of the text. The lengths 2, 1 and 2 give 0, 2, 3 and 5.
    EXPECT_EQ(starts, (std::vector<qsizetype>{0, 2, 3, 5}));
    EXPECT_EQ(ids.ids(Characters::split(u"e\u0301👍🏽"_qs)), (std::vector<int>{0xE9, toned}));
}

// Numbers run from 0 without gaps, and size() counts distinct strings: four calls, but the
// decomposed "café" finds number 0 again, which leaves three. Case is significant.
TEST(TextIds, NumbersCanonicalStringsInOrderOfFirstSight)
{
    TextIds ids;
    EXPECT_EQ(ids.id(u"café"_qs), 0);
    EXPECT_EQ(ids.id(u"Café"_qs), 1);
    EXPECT_EQ(ids.id(u"cafe\u0301"_qs), 0);
    EXPECT_EQ(ids.id(u""_qs), 2);
    EXPECT_EQ(ids.size(), 3);
}

} // namespace
