/*
 * Checks the personal dictionary functions against hand-written tables, then against random input.
 * Validity, tokens, edit distance and selection each have a table whose rows run one after the
 * other through a single assertion. Selection and distance are also compared with plain versions
 * written here: referenceSelect builds on referenceDistance and characters, and the random tests
 * demand equal results from both sides. The references still call tokens, isValidEntry and the
 * Characters helpers, so an error in those would show on both sides alike and is left to the
 * tables.
 */
#include "words/Characters.h"
#include "words/PersonalDictionary.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QSet>

#include <algorithm>
#include <climits>

using namespace mendra;
namespace PD = mendra::PersonalDictionary;

namespace {

struct ValidCase {
    const char* name;
    QString word;
    bool valid;
};

// The limit counts code points after trimming, not UTF-16 units. 𝒜 is a surrogate pair, so 64 of
// them take 128 units and still pass, while 65 fail; 64 letters with two spaces on each side pass
// too.
TEST(PersonalDictionary, ValidEntriesAreShortTrimmedAndHoldALetterMarkOrNumber)
{
    const ValidCase cases[] = {
        {"word", u"word"_qs, true},
        {"surrounding whitespace", u"  word\n"_qs, true},
        {"empty", u""_qs, false},
        {"whitespace only", u" \t\u3000"_qs, false},
        {"hyphens only", u"---"_qs, false},
        {"emoji only", u"😀"_qs, false},
        {"emoji and a letter", u"😀a"_qs, true},
        {"a lone combining mark", u"\u0301"_qs, true},
        {"a fraction", u"½"_qs, true},
        {"han", u"漢字"_qs, true},
        {"arabic-indic digit", u"\u0663"_qs, true},
        {"64 code points", QString(64, u'x'), true},
        {"65 code points", QString(65, u'x'), false},
        {"64 code points with padding", u"  "_qs + QString(64, u'x') + u"  "_qs, true},
        {"64 astral letters are 128 units", QString(u"𝒜"_qs).repeated(64), true},
        {"65 astral letters", QString(u"𝒜"_qs).repeated(65), false},
    };
    for (const auto& c : cases) {
        // Puts the row's name into a failure message, since the assertion below is the same line
        // for every row.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PD::isValidEntry(c.word), c.valid);
    }
}

struct TokensCase {
    const char* name;
    QString text;
    QStringList tokens;
};

// An apostrophe or hyphen stays in a token only with a token character directly on both sides. In
// x'-y the apostrophe is followed by a hyphen, so the token ends at x and y starts a new one.
// Tokens come back as written, neither composed nor lowercased, so code that compares them has to
// normalise first, as referenceSelect does.
TEST(PersonalDictionary, TokensKeepInnerJoinersOnly)
{
    const TokensCase cases[] = {
        {"empty", u""_qs, {}},
        {"no letters", u"... -- !!"_qs, {}},
        {"apostrophe", u"don't stop"_qs, {u"don't"_qs, u"stop"_qs}},
        {"hyphen", u"a co-op."_qs, {u"a"_qs, u"co-op"_qs}},
        {"typographic apostrophe", u"l’été"_qs, {u"l’été"_qs}},
        {"double hyphen splits", u"rock--roll"_qs, {u"rock"_qs, u"roll"_qs}},
        {"leading apostrophe dropped", u"'tis"_qs, {u"tis"_qs}},
        {"trailing hyphen dropped", u"end- of"_qs, {u"end"_qs, u"of"_qs}},
        {"joiner then joiner", u"x'-y"_qs, {u"x"_qs, u"y"_qs}},
        {"numbers", u"5-6 a1b2 x²"_qs, {u"5-6"_qs, u"a1b2"_qs, u"x²"_qs}},
        {"as written, decomposed", u"e\u0301cole!"_qs, {u"e\u0301cole"_qs}},
        {"emoji ends a token", u"a😀b"_qs, {u"a"_qs, u"b"_qs}},
        {"greek", u"Καλή μέρα"_qs, {u"Καλή"_qs, u"μέρα"_qs}},
        {"cyrillic", u"Привет, мир!"_qs, {u"Привет"_qs, u"мир"_qs}},
        {"cjk has no spaces", u"漢字かな。次"_qs, {u"漢字かな"_qs, u"次"_qs}},
        {"devanagari", u"नमस्ते दुनिया"_qs, {u"नमस्ते"_qs, u"दुनिया"_qs}},
        {"arabic comma", u"سلام، عالم"_qs, {u"سلام"_qs, u"عالم"_qs}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PD::tokens(c.text), c.tokens);
    }
}

struct DistanceCase {
    QString a, b;
    // A row whose true distance exceeds cap expects cap + 1: kitten to sitting takes 3 edits, so
    // cap 1 expects 2.
    int cap, expected;
};

// Edits are counted in characters as a reader sees them. Two thumbs of different skin tone are one
// replacement apart, a joined family emoji is one deletion, and é written as one or two code
// points costs nothing, even with cap 0.
TEST(PersonalDictionary, DamerauIsOptimalStringAlignmentInCharacters)
{
    const DistanceCase cases[] = {
        {u"ab"_qs, u"ba"_qs, 2, 1},
        {u"abcdef"_qs, u""_qs, 2, 3},
        {u""_qs, u"abc"_qs, 5, 3},
        {u""_qs, u""_qs, 0, 0},
        {u"kitten"_qs, u"sitting"_qs, 3, 3},
        {u"kitten"_qs, u"sitting"_qs, 2, 3},
        {u"kitten"_qs, u"sitting"_qs, 1, 2},
        {u"ca"_qs, u"abc"_qs, 5, 3}, // no edit of a transposed pair
        {u"recieve"_qs, u"receive"_qs, 2, 1},
        {u"Teh"_qs, u"teh"_qs, 1, 1},
        {u"e\u0301te\u0301"_qs, u"été"_qs, 0, 0},
        {u"👍🏽"_qs, u"👍🏾"_qs, 1, 1},
        {u"👨\u200D👩\u200D👧x"_qs, u"x"_qs, 1, 1},
        {u"привет"_qs, u"превет"_qs, 1, 1},
        {u"नमस्ते"_qs, u"नमस्त"_qs, 1, 1},
        {u"abcd"_qs, u"abxy"_qs, 1, 2}, // a row minimum above the cap stops early
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.a + u" / "_qs + c.b).toStdString());
        EXPECT_EQ(PD::damerau(c.a, c.b, c.cap), c.expected);
    }
}

struct SelectCase {
    const char* name;
    QStringList entries;
    QString text;
    QStringList expected;
};

// The allowed distance depends on the entry's length in characters: up to 3 needs an exact match,
// 4 to 6 allows one edit, more allows two. So Anna accepts Ana but not Hannah, which is two
// insertions away. नमस्ते has three characters, its conjunct being one, and so does not accept
// नमस्त.
TEST(PersonalDictionary, SelectMatchesExactlyOrNearlyAndRanksExactFirst)
{
    // Results are ordered by distance first and list position second. Here abcdefg is one edit
    // from abcdefx and comes before abcdefgh, which is listed earlier but is two edits from
    // abcdexgy.
    const SelectCase cases[] = {
        {"empty text", {u"word"_qs}, u""_qs, {}},
        {"text without letters", {u"word"_qs}, u"... 😀 --"_qs, {}},
        {"case is ignored, stored case returned", {u"Teh"_qs}, u"I saw teh cat"_qs, {u"Teh"_qs}},
        {"three characters match only exactly", {u"teh"_qs}, u"the cat"_qs, {}},
        {"one deletion", {u"Anna"_qs}, u"hi Ana"_qs, {u"Anna"_qs}},
        {"one substitution", {u"Anna"_qs}, u"hi Anja"_qs, {u"Anna"_qs}},
        {"lengths differ by two", {u"Anna"_qs}, u"hi Hannah"_qs, {}},
        {"transposition", {u"recieve"_qs}, u"I receive mail"_qs, {u"recieve"_qs}},
        {"phrase exact", {u"New York"_qs}, u"we met in new york"_qs, {u"New York"_qs}},
        {"phrase near", {u"New York"_qs}, u"we met in new yrok"_qs, {u"New York"_qs}},
        {"apostrophes differ: near miss", {u"don't"_qs}, u"I don’t know"_qs, {u"don't"_qs}},
        {"more words than the text", {u"a b c d"_qs}, u"a b c"_qs, {}},
        {"trimmed duplicates are one", {u" Foo "_qs, u"Foo"_qs}, u"foo bar"_qs, {u"Foo"_qs}},
        {"case variants are two", {u"Foo"_qs, u"foo"_qs}, u"foo bar"_qs, {u"Foo"_qs, u"foo"_qs}},
        {"canonical duplicates are one", {u"café"_qs, u"cafe\u0301"_qs}, u"un café"_qs, {u"café"_qs}},
        {"decomposed text matches composed entry", {u"Café"_qs}, u"un CAFE\u0301 noir"_qs, {u"Café"_qs}},
        {"invalid entries skipped", {QString(65, u'a'), u""_qs, u"---"_qs, u"ok"_qs}, QString(65, u'a') + u" ok"_qs,
         {u"ok"_qs}},
        {"late exact beats early near", {u"Anna"_qs, u"Bob"_qs}, u"Ana and Bob"_qs, {u"Bob"_qs, u"Anna"_qs}},
        {"rank 1 before rank 2", {u"abcdefgh"_qs, u"abcdefg"_qs}, u"abcdexgy abcdefx"_qs,
         {u"abcdefg"_qs, u"abcdefgh"_qs}},
        {"greek ignores case", {u"Αθήνα"_qs}, u"στην ΑΘΉΝΑ σήμερα"_qs, {u"Αθήνα"_qs}},
        {"cyrillic near miss", {u"Москва"_qs}, u"в масква"_qs, {u"Москва"_qs}},
        {"cjk run is one token", {u"漢字"_qs}, u"漢字かな"_qs, {}},
        {"cjk exact token", {u"漢字"_qs}, u"これは 漢字 です"_qs, {u"漢字"_qs}},
        {"devanagari conjuncts are one character", {u"नमस्ते"_qs}, u"नमस्त दुनिया"_qs, {}},
        {"devanagari near miss", {u"हिन्दुस्तान"_qs}, u"हिन्दुस्तन में"_qs, {u"हिन्दुस्तान"_qs}},
        {"arabic", {u"سلام"_qs}, u"سلام، عالم"_qs, {u"سلام"_qs}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PD::select(c.entries, c.text, PD::perRequest), c.expected);
    }
}

// Every entry occurs in the text exactly, so all of them tie at distance zero and the list order
// alone decides who falls under the limit. The first assertion also pins perRequest: it must let
// 50 of the 60 through.
TEST(PersonalDictionary, SelectStopsAtTheLimitInListOrder)
{
    QStringList entries;
    QString text;
    for (int i = 0; i < 60; ++i) {
        // Two letters counted in base 26 keep the words distinct: i = 0 gives wordaa, i = 59 gives
        // wordch.
        const QString word = u"word"_qs + QChar(u'a' + i / 26) + QChar(u'a' + i % 26);
        entries << word;
        text += word + u' ';
    }
    EXPECT_EQ(PD::select(entries, text, PD::perRequest), entries.first(50));
    EXPECT_EQ(PD::select(entries, text, 3), entries.first(3));
    EXPECT_TRUE(PD::select(entries, text, 0).isEmpty());
}

// The selection as written out step by step, with strings compared canonically and the distance
// over a full table, to check the indexed implementation against.
int referenceDistance(const QStringList& a, const QStringList& b, int cap)
{
    const int m = int(a.size()), n = int(b.size());
    // Each surplus character costs an insertion or deletion, so the size difference is a lower
    // bound on the distance. Past this check, an empty side can return the other's size knowing
    // that it lies within cap.
    if (std::abs(m - n) > cap)
        return cap + 1;
    if (m == 0)
        return n;
    if (n == 0)
        return m;
    // d[i][j] is the cost of turning the first i characters of a into the first j of b. Row 0 and
    // column 0 are the pure insertions and deletions, hence the extra row and column.
    std::vector<std::vector<int>> d(size_t(m + 1), std::vector<int>(size_t(n + 1)));
    for (int i = 0; i <= m; ++i)
        d[i][0] = i;
    for (int j = 0; j <= n; ++j)
        d[0][j] = j;
    for (int i = 1; i <= m; ++i) {
        int rowMin = INT_MAX;
        for (int j = 1; j <= n; ++j) {
            const int c = Characters::equal(a[i - 1], b[j - 1]) ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + c});
            // A swap of neighbours builds on the cell before both characters, so neither can be
            // edited again. That makes "ca" to "abc" cost 3, where a distance allowing an
            // insertion between the swapped pair would give 2.
            if (i > 1 && j > 1 && Characters::equal(a[i - 1], b[j - 2]) && Characters::equal(a[i - 2], b[j - 1]))
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
            rowMin = std::min(rowMin, d[i][j]);
        }
        // Costs do not fall from one row to the next, so once the cheapest cell is above cap the
        // final one must be too.
        if (rowMin > cap)
            return cap + 1;
    }
    // This may exceed cap + 1 when the last row still has a cheap cell: "xyab" to "abxy" with cap
    // 2 has a 2 in its last row but returns 4. Callers should test for d <= cap rather than for
    // cap + 1.
    return d[m][n];
}

// Copies each character out, because a QStringView does not own its text and the list is used
// after temporaries passed as s are gone.
QStringList characters(const QString& s)
{
    QStringList out;
    for (QStringView c : Characters::split(s))
        out << c.toString();
    return out;
}

QStringList referenceSelect(const QStringList& entries, const QString& text, int limit)
{
    // Composes before lowercasing, and is applied to text and entries alike, so that CAFE with a
    // combining accent meets Café.
    auto normalise = [](const QStringList& tokens) {
        QStringList out;
        for (const QString& t : tokens)
            out << Characters::lowercased(Characters::nfc(t));
        return out;
    };
    const QStringList textTokens = normalise(PD::tokens(text));
    QStringList seen;
    struct C {
        int rank, index;
        QString entry;
    };
    std::vector<C> found;
    for (int index = 0; index < entries.size(); ++index) {
        const QString entry = Characters::trimmed(entries[index]);
        if (!PD::isValidEntry(entry))
            continue;
        // Only the trimmed spelling is compared, without lowercasing: " Foo " and "Foo" are one
        // entry, "Foo" and "foo" stay two. The first one in the list wins.
        if (std::any_of(seen.begin(), seen.end(), [&](const QString& s) { return Characters::equal(s, entry); }))
            continue;
        seen << entry;
        const QStringList entryTokens = normalise(PD::tokens(entry));
        if (entryTokens.isEmpty() || entryTokens.size() > textTokens.size())
            continue;
        const QString phrase = entryTokens.join(u' ');
        // The spaces between words count as well, so "New York" has 8 characters and gets cap 2.
        const int length = int(Characters::count(phrase));
        const int cap = length <= 3 ? 0 : length <= 6 ? 1 : 2;
        int best = INT_MAX;
        // Slides a window of as many tokens as the entry has over the text; the size check above
        // guarantees at least one window.
        for (qsizetype start = 0; start + entryTokens.size() <= textTokens.size(); ++start) {
            const QStringList window = textTokens.mid(start, entryTokens.size());
            bool exact = true;
            // Compares token by token, not the joined strings, because a mark at a token's edge
            // can merge with the joining space.
            for (qsizetype t = 0; t < window.size(); ++t)
                exact = exact && Characters::equal(window[t], entryTokens[t]);
            // Nothing beats distance 0, so the search ends at the first exact window.
            if (exact) {
                best = 0;
                break;
            }
            if (length >= 4) {
                // Splits into characters only after joining, so the spaces take part: "new yrok"
                // is one swap from "new york".
                const int d = referenceDistance(characters(window.join(u' ')), characters(phrase), cap);
                if (d <= cap)
                    best = std::min(best, d);
            }
        }
        if (best != INT_MAX)
            found.push_back({best, index, entry});
    }
    // Must be stable: found was filled in list order, and that order has to survive among equal
    // ranks.
    std::stable_sort(found.begin(), found.end(), [](const C& x, const C& y) { return x.rank < y.rank; });
    QStringList out;
    for (size_t i = 0; i < found.size() && int(i) < limit; ++i)
        out << found[i].entry;
    return out;
}

// The space appears three times among the 17 symbols to make word breaks more frequent, which
// gives entries of several tokens a chance to match.
TEST(PersonalDictionary, SelectAgreesWithAStepByStepReadingOnRandomInput)
{
    // Few symbols, so that exact matches, near misses and repeated windows all happen; a vowel sign
    // after a newline and a prefixing letter (U+0D4E) make tokens whose edges join a space.
    const QStringList alphabet = {u"a"_qs, u"b"_qs, u"c"_qs, u"A"_qs, u"e\u0301"_qs, u"é"_qs, u"ж"_qs,
                                  u"Ж"_qs, u"'"_qs, u"-"_qs, u" "_qs, u" "_qs, u" "_qs, u"1"_qs, u"👍🏽"_qs,
                                  u"\n\u0941"_qs, u"\u0D4E"_qs};
    // The fixed seed repeats the same inputs on each run, so a failure can be reproduced.
    QRandomGenerator rng(20240601);
    // The bound of bounded is exclusive, hence the + 1: the result has 0 to maxLength symbols, and
    // empty strings occur.
    auto randomText = [&](int maxLength) {
        QString s;
        const int n = int(rng.bounded(maxLength + 1));
        for (int i = 0; i < n; ++i)
            s += alphabet[int(rng.bounded(qsizetype(alphabet.size())))];
        return s;
    };
    for (int round = 0; round < 300; ++round) {
        const QString text = randomText(60);
        QStringList entries;
        const int count = int(rng.bounded(25));
        for (int i = 0; i < count; ++i)
            entries << randomText(12);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(PD::select(entries, text, 10), referenceSelect(entries, text, 10));
    }
}

// Short strings of 0 to 8 symbols with caps 0 to 4 reach both the early exits and full results.
// Even the value returned above cap must agree, not just the verdict that the strings are too far
// apart.
TEST(PersonalDictionary, DamerauAgreesWithTheFullTable)
{
    const QStringList alphabet = {u"a"_qs, u"b"_qs, u"c"_qs, u"e\u0301"_qs, u"é"_qs, u" "_qs};
    QRandomGenerator rng(7);
    for (int round = 0; round < 2000; ++round) {
        QString a, b;
        // Counts down so that the random length is drawn once; drawn in the loop condition it
        // would change on each pass.
        for (int i = int(rng.bounded(9)); i > 0; --i)
            a += alphabet[int(rng.bounded(qsizetype(alphabet.size())))];
        for (int i = int(rng.bounded(9)); i > 0; --i)
            b += alphabet[int(rng.bounded(qsizetype(alphabet.size())))];
        const int cap = int(rng.bounded(5));
        SCOPED_TRACE((a + u" / "_qs + b).toStdString());
        EXPECT_EQ(PD::damerau(a, b, cap), referenceDistance(characters(a), characters(b), cap));
    }
}

} // namespace
