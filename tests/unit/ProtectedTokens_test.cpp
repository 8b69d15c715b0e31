/*
 * Pins down how the pieces of a text that a fix must not change (code, addresses, mentions, tags,
 * emoji codes and literals given by the caller) are found, and how they are put back into the
 * fixed text. The tests go from finding and merging ranges to keep and guard, which weigh a whole
 * fix against its original, and to resolve, which settles a single hunk. Ranges are half open and
 * count user-perceived characters as Characters::split yields them, not UTF-16 units. Tables hold
 * the chosen cases; the last two tests run seeded random fixes and check properties instead of
 * fixed results.
 */
#include "words/Characters.h"
#include "words/ProtectedTokens.h"

#include <gtest/gtest.h>

#include <random>

using namespace mendra;
using CharDiff::Hunk;

namespace {

QString utf8(const char* s) { return QString::fromUtf8(s); }

// The protected pieces of a text, as strings, in order.
QStringList pieces(const QString& text, const QStringList& literals = {})
{
    // Ranges index characters, so the text has to be split the same way before a piece can be cut
    // out. The list holds views, which are valid only while text lives.
    const QList<QStringView> chars = Characters::split(text);
    QStringList out;
    for (const CharRange& r : ProtectedTokens::ranges(text, literals)) {
        QString piece;
        for (qint64 i = r.lower; i < r.upper; ++i)
            piece += chars[i];
        out << piece;
    }
    return out;
}

// Turns the views that resolve returns into one string to compare. The strings behind the views
// must still be alive here.
QString joined(const QList<QStringView>& chars)
{
    QString out;
    for (QStringView c : chars)
        out += c;
    return out;
}

} // namespace

TEST(ProtectedTokens, EachKindOfToken)
{
    struct Case {
        const char* name;
        QString text;
        QStringList expected;
    };
    const Case cases[] = {
        {"fenced code spans lines", "a ```x = 1\ny``` b", {"```x = 1\ny```"}},
        {"fenced code is shortest", "```a```\nand\n```b```", {"```a```", "```b```"}},
        {"inline code", "run `git stauts` now", {"`git stauts`"}},
        {"inline code stops at a line feed", "a `b\nc` d", {}},
        {"angle references", "<@U12AB> <#C01|general> <!here> ok", {"<@U12AB>", "<#C01|general>", "<!here>"}},
        {"angle links", "<https://a.io/x|docs> <mailto:me@x.org>", {"<https://a.io/x|docs>", "<mailto:me@x.org>"}},
        {"web address keeps the final period out", "See https://ex.com/a?b=1. Then", {"https://ex.com/a?b=1"}},
        {"web address in brackets", "(www.ex.org/p) and [http://x.io]", {"www.ex.org/p", "http://x.io"}},
        {"web address ends before quotes", "\"https://x.io/q'\"", {"https://x.io/q"}},
        {"mention", "hi @team, and @ana.b-c_d!", {"@team", "@ana.b-c_d"}},
        {"mention in other scripts", utf8("merci @Zoë et @用户1"), {utf8("@Zoë"), utf8("@用户1")}},
        {"no mention after a letter, dot or slash", "mail a@b.com or x.@y or a/@z", {}},
        {"a mention needs a letter or number", "@ and @_x", {}},
        {"tags", utf8("#général and #dev-ops."), {utf8("#général"), "#dev-ops."}},
        {"no tag after a slash, ampersand or word", "a/#x &#39; b#c", {}},
        {"emoji codes", "yes :smile: :+1: :man-facepalming:", {":smile:", ":+1:", ":man-facepalming:"}},
        {"no emoji code inside words or times", "at 10:30:45 or a:b: or :Smile:", {}},
        {"touching tokens merge", "`a`@b", {"`a`@b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pieces(c.text), c.expected);
    }
}

TEST(ProtectedTokens, PositionsCountUserPerceivedCharacters)
{
    // The emoji and the family are one character each, whatever their UTF-16 length.
    const QString text = utf8("\U0001F600 \U0001F468\u200D\U0001F469\u200D\U0001F467 @team");
    // Emoji 0, space 1, family 2, space 3, so the mention runs from 4 to 9. Counted in UTF-16
    // units it would start at 12, since the emoji takes 2 units and the family 8.
    EXPECT_EQ(ProtectedTokens::ranges(text, {}), (QList<CharRange>{{4, 9}}));

    // A match that stops before a combining mark is widened to the whole character.
    EXPECT_EQ(pieces(utf8("hi @cafe\u0301 ok")), QStringList{utf8("@cafe\u0301")});
    // The e and its combining mark are one character, so the mention has five of them and ends at
    // 8.
    EXPECT_EQ(ProtectedTokens::ranges(utf8("hi @cafe\u0301 ok"), {}), (QList<CharRange>{{3, 8}}));
}

TEST(ProtectedTokens, PasteLiterals)
{
    struct Case {
        const char* name;
        QString text;
        QStringList literals;
        QStringList expected;
    };
    // The expected pieces carry the spelling of the text, not of the literal: the composed é comes
    // back although the literal is decomposed. The thumb with a skin tone is one character, so the
    // bare thumb matches only the second one. An empty literal must add nothing.
    const Case cases[] = {
        {"every occurrence", utf8("\U0001F389 a \U0001F389 b \U0001F389"), {utf8("\U0001F389")},
         {utf8("\U0001F389"), utf8("\U0001F389"), utf8("\U0001F389")}},
        {"duplicates and empty literals", "x Acme y", {"Acme", "", "Acme"}, {"Acme"}},
        {"occurrences do not overlap", "aaaa", {"aa"}, {"aaaa"}},
        {"canonically equivalent spelling", utf8("un caf\u00e9 noir"), {utf8("cafe\u0301")}, {utf8("caf\u00e9")}},
        {"never half a character", utf8("\U0001F44D\U0001F3FD and \U0001F44D"), {utf8("\U0001F44D")}, {utf8("\U0001F44D")}},
        {"case matters", "Acme acme", {"acme"}, {"acme"}},
        {"joined emoji", utf8("ok \U0001F469\u200D\U0001F4BB!"), {utf8("\U0001F469\u200D\U0001F4BB")},
         {utf8("\U0001F469\u200D\U0001F4BB")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pieces(c.text, c.literals), c.expected);
    }
    // "aa" twice in "aaaa", back to back: two ranges before merging.
    EXPECT_EQ(ProtectedTokens::ranges("aaaa", {"aa"}), (QList<CharRange>{{0, 4}}));
    // The dashes keep the matches apart, so three ranges remain; in "aaaa" the matches 0 to 2 and
    // 2 to 4 touch and become one.
    EXPECT_EQ(ProtectedTokens::ranges("aa-aa-aa", {"aa"}), (QList<CharRange>{{0, 2}, {3, 5}, {6, 8}}));
}

TEST(ProtectedTokens, Merge)
{
    // The input need not be sorted. 0 to 3 touches 3 to 5, which overlaps 4 to 9, so all three
    // join; the empty range at 7 adds nothing.
    EXPECT_EQ(ProtectedTokens::merge({{3, 5}, {0, 3}, {7, 7}, {4, 9}}), (QList<CharRange>{{0, 9}}));
    // One free character between two ranges is enough to keep them separate.
    EXPECT_EQ(ProtectedTokens::merge({{0, 1}, {2, 3}}), (QList<CharRange>{{0, 1}, {2, 3}}));
    // With equal starts the longer range decides the end, and an empty range that touches the end
    // of 1 to 2 does not stretch it.
    EXPECT_EQ(ProtectedTokens::merge({{5, 6}, {5, 9}, {1, 2}, {2, 2}}), (QList<CharRange>{{1, 2}, {5, 9}}));
    EXPECT_TRUE(ProtectedTokens::merge({{4, 4}}).isEmpty());
}

// Changes clear of a protected piece stand, and changes to the piece itself are taken back.
// Inserted text next to a piece loses only the characters that would stick to it, counted from the
// piece outwards up to the first other character: "-_2," behind <@U1> becomes ",", because the
// comma ends the cut.
TEST(ProtectedTokens, KeepUndoesChangesToProtectedSpans)
{
    struct Case {
        const char* name;
        QString original;
        QString fixed;
        QStringList literals;
        // The whole resulting text, so a row fails both when a piece is damaged and when a
        // harmless change next to it is lost.
        QString expected;
    };
    // Where the original already has a word glued to the piece, as in "<@U1>now", nothing is
    // trimmed, or the corrected word would lose its letters. Counts matter as well as places: for
    // "@ana hi @ana" the original has one mention, so the second goes together with the space
    // before it, whereas a mention that merely moved stays where the fix put it.
    const Case cases[] = {
        {"typo in code stays, outside is fixed", "teh `teh` teh", "the `the` the", {}, "the `teh` the"},
        {"letter inside a web address", "Visit http://exmaple.com and recieve it", "Visit http://example.com and receive it",
         {}, "Visit http://exmaple.com and receive it"},
        {"final period after an address may change", "go to www.a.com.", "go to www.a.com!", {}, "go to www.a.com!"},
        {"space removed before a mention", "hi @team", "hi@team", {}, "hi@team"},
        {"letter glued before a mention", "hi @team", "hi x@team", {}, "hi @team"},
        {"punctuation before a mention", "hi @team", "hi .@team", {}, "hi .@team"},
        {"letter glued behind an emoji code", "yes :smile: ok", "yes :smile:s ok", {}, "yes :smile: ok"},
        {"word characters trimmed, the rest kept", "see <@U1> now", "see <@U1>-_2, now", {}, "see <@U1>, now"},
        {"a token already glued to a word is not trimmed", "see <@U1>now", "see <@U1>-_2, now", {},
         "see <@U1>-_2, now"},
        {"glue characters trimmed before a token", "hi `code`", "hi a_#:`code`", {}, "hi `code`"},
        {"open bracket before a token stays", "hi `code`", "hi (`code`", {}, "hi (`code`"},
        {"tag renamed", "join #general now", "join #generel now", {}, "join #general now"},
        {"mention lengthened", "cc @ana", "cc @anna", {}, "cc @ana"},
        {"typo in fenced code", "```\nlet x = teh\n``` teh", "```\nlet x = the\n``` the", {},
         "```\nlet x = teh\n``` the"},
        {"insertion strictly inside a token", "a `bc` d", "a `b c` d", {}, "a `bc` d"},
        {"paste literal left alone", utf8("I \u2764\uFE0F it, teh end"), utf8("I \U0001F499 it, the end"),
         {utf8("\u2764\uFE0F")}, utf8("I \u2764\uFE0F it, the end")},
        {"word literal", "Acme Widgt is teh best", "Acme Widget is the best", {"Acme Widgt"},
         "Acme Widgt is the best"},
        {"combining mark inside a mention", utf8("hi @zoe\u0308 x"), "hi @zoe y", {}, utf8("hi @zoe\u0308 y")},
        // The original already had these words glued to the token: fixing them must not cut their letters.
        {"word glued before a literal is fixed whole", utf8("teh\U0001F44B ok"), utf8("the\U0001F44B ok"),
         {utf8("\U0001F44B")}, utf8("the\U0001F44B ok")},
        {"word glued behind a code span is fixed whole", "`x`teh ok", "`x`the ok", {}, "`x`the ok"},
        {"emoji next to a mention", utf8("\U0001F44B @ana teh"), utf8("\U0001F44B\U0001F3FD @ana the"), {},
         utf8("\U0001F44B\U0001F3FD @ana the")},
        // A token is one unit of the diff: its letters are never paired with letters of the fix elsewhere.
        {"changed emoji code restored whole, the rest kept", "teh :smile: cat", utf8("The \U0001F604 cat."), {},
         "The :smile: cat."},
        {"words glued to an untouched token", "teh`code`teh", "the`code`the", {}, "the`code`the"},
        {"changed mention restored, typo two words away fixed", "ask @tema about teh plan",
         "ask @team about the plan", {}, "ask @tema about the plan"},
        {"code span letters not matched with the fix's words", "run `cat` now", "Run the cat now.", {},
         "Run the `cat` now."},
        // Every protected piece comes back as often as the original has it: where the fix put it when it moved
        // it, at its old place when the fix dropped it, never twice.
        {"token moved by the fix", "@ana teh cat", "teh cat @ana", {}, "teh cat @ana"},
        {"token moved, a typo fixed", "@ana teh cat", "the cat @ana", {}, "the cat @ana"},
        {"token dropped comes back once", "@ana teh cat", "the cat", {}, "@ana the cat"},
        {"tokens swapped", "ask @a and @b", "ask @b and @a", {}, "ask @b and @a"},
        {"code span moved to the front", "run `make` if teh build fails", "If the build fails, run `make`.", {},
         "If the build fails, run `make`."},
        {"literal moved", utf8("\U0001F389 teh party"), utf8("the party \U0001F389"), {utf8("\U0001F389")},
         utf8("the party \U0001F389")},
        {"copy added by the fix", "@ana hi", "@ana hi @ana", {}, "@ana hi"},
        {"one of two copies dropped", "@a x @a y", "x @a y", {}, "@a x @a y"},
        {"both of two copies moved", "@a @a teh", "the @a @a", {}, "the @a @a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Compared as std::string, which GoogleTest prints as text when a row fails.
        EXPECT_EQ(ProtectedTokens::keep(c.original, c.fixed, c.literals).toStdString(), c.expected.toStdString());
    }
}

TEST(ProtectedTokens, KeepReturnsTheFixItselfWhenNothingIsProtectedOrChanged)
{
    // Canonically equal texts: the fix comes back as the service wrote it, not rebuilt.
    const QString decomposed = utf8("cafe\u0301 @x");
    const QString composed = utf8("caf\u00e9 @x");
    const QString kept = ProtectedTokens::keep(composed, decomposed, {});
    // QString equality compares code units, so this fails if the composed spelling of the original
    // comes back, although both look alike.
    EXPECT_EQ(kept, decomposed);
    // Sharing the data block shows that the fix itself was returned, not an equal string built
    // anew.
    EXPECT_TRUE(kept.isSharedWith(decomposed));

    const QString fix = "the cat";
    EXPECT_TRUE(ProtectedTokens::keep("teh cat", fix, {}).isSharedWith(fix));
    // A list holding only an empty literal protects nothing, so it must lead to the same result as
    // no literals.
    EXPECT_TRUE(ProtectedTokens::keep("teh cat", fix, {""}).isSharedWith(fix));
}

TEST(ProtectedTokens, LongRewritesFallBackToOneHunk)
{
    // 400 different characters after the mention: more than 600 steps, so the whole changed
    // middle is one hunk; it touches the mention and the original comes back.
    const QString original = "@team " + QString(400, u'a');
    // The missing m makes the texts part inside the mention, which runs from 0 to 5. As the hunk
    // is undone whole, the 400 changed letters outside the mention go back too.
    const QString rewrite = "@tea " + QString(400, u'b');
    EXPECT_EQ(ProtectedTokens::keep(original, rewrite, {}), original);

    // When the middle lies clear of every token the rewrite stays.
    const QString clear = "@team " + QString(400, u'b');
    // Here the shared start is "@team ", 6 characters, so the hunk begins one past the end of the
    // mention and does not touch it.
    EXPECT_EQ(ProtectedTokens::keep(original, clear, {}), clear);
}

// guard gives the same text as keep, plus two flags that say what became of the fix. They are
// independent: "the `the`" for "teh `teh`" sets both, because the first word stays fixed and the
// code is restored, while canonically equal texts set neither.
TEST(ProtectedTokens, GuardTellsWhetherAnyChangeSurvived)
{
    struct Case {
        const char* name;
        QString original;
        QString fixed;
        QStringList literals;
        // True when some part of the fix was taken back, including letters trimmed beside a piece.
        // A moved piece does not count, since the move stands.
        bool undone;
        // True when the result still differs from the original. In "hi, x@team" the x is trimmed
        // but the comma remains, so undone and survived are both true.
        bool survived;
    };
    // One letter of the address and all 400 letters behind it differ, so the single large hunk
    // reaches the token and everything is restored; that is why this row expects no surviving
    // change.
    const QString longOriginal = "see <https://a.io> " + QString(400, u'a');
    const QString longRewrite = "see <https://b.io> " + QString(400, u'b');
    const Case cases[] = {
        {"only the token changed", "hi @team", "hi @teams", {}, true, false},
        {"only glued letters", "hi @team", "hi x@team", {}, true, false},
        {"only a literal changed", utf8("ok \U0001F389"), utf8("ok \U0001F38A"), {utf8("\U0001F389")}, true, false},
        {"a rewrite that falls back to one hunk", longOriginal, longRewrite, {}, true, false},
        {"one change kept, one undone", "teh `teh`", "the `the`", {}, true, true},
        {"token restored, other changes kept", "teh :smile: cat", utf8("The \U0001F604 cat."), {}, true, true},
        {"only a token edited", "run `make chek`", "run `make check`", {}, true, false},
        {"edited literal restored, a typo fixed", "Acme Widgt is teh best", "Acme Widget is the best", {"Acme Widgt"},
         true, true},
        {"trimmed but not emptied", "hi @team", "hi, x@team", {}, true, true},
        {"token moved", "@ana teh cat", "the cat @ana", {}, false, true},
        {"copy added by the fix", "@ana hi", "@ana hi @ana", {}, true, false},
        {"nothing protected", "teh cat", "the cat", {}, false, true},
        {"nothing touched", "teh @team", "the @team", {}, false, true},
        {"no change at all", "hi @team", "hi @team", {}, false, false},
        {"canonically equal", utf8("caf\u00e9 @x"), utf8("cafe\u0301 @x"), {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProtectedTokens::KeepResult r = ProtectedTokens::guard(c.original, c.fixed, c.literals);
        EXPECT_EQ(r.text, ProtectedTokens::keep(c.original, c.fixed, c.literals));
        EXPECT_EQ(r.undone, c.undone);
        EXPECT_EQ(r.survived, c.survived);
        // Guarded means that the fix had changes and none of them is left. A fix without changes
        // is not guarded, because nothing was undone.
        EXPECT_EQ(r.guarded(), c.undone && !c.survived);
        if (r.guarded()) {
            // Checked in this direction only: with canonically equal texts the result is not
            // guarded, yet it has the spelling of the fix rather than that of the original.
            EXPECT_EQ(r.text, c.original);
        }
    }
}

// resolve returns the characters that take the place of the hunk's range in the original.
// Returning the original characters of that range undoes the hunk, and for a pure insertion, whose
// range is empty, that means returning nothing.
TEST(ProtectedTokens, ResolveOneHunk)
{
    const QString original = "a `cd` f"; // token at 2..<6
    const QList<QStringView> a = Characters::split(original);
    const QList<CharRange> tokens{{2, 6}};
    struct Case {
        const char* name;
        // The first range lies in the original, the second in the fix. The second is as long as
        // inserted, which holds just the new characters and not the whole fix.
        Hunk hunk;
        QString inserted;
        QString expected;
    };
    // The first row covers 1 to 3 and so shares the opening backtick with the token; the original
    // space and backtick come back. At the token's end "s!x" loses only the s, as the exclamation
    // mark already separates the x from the token. At its start the cut runs backwards: "q.:"
    // loses the colon and stops at the period.
    const Case cases[] = {
        {"replacement sharing a character", {{1, 3}, {1, 2}}, "x", " `"},
        {"insertion strictly inside", {{4, 4}, {4, 5}}, "x", ""},
        {"insertion at the token's start", {{2, 2}, {2, 5}}, "(x-", "("},
        {"insertion at the token's end", {{6, 6}, {6, 9}}, "s!x", "!x"},
        {"replacement ending at the start", {{0, 2}, {0, 3}}, "q.:", "q."},
        {"replacement clear of the token", {{7, 8}, {7, 9}}, "gh", "gh"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<QStringView> inserted = Characters::split(c.inserted);
        EXPECT_EQ(joined(ProtectedTokens::resolve(c.hunk, a, inserted, tokens)), c.expected);
    }
    // A token the fix holds elsewhere may go, and never comes back at its old place; an insertion that would
    // double a token gives the original back.
    const ProtectedTokens::Standing away{{{2, 6}}, false};
    // The hunk swallows the whole token, but the token is listed as standing elsewhere in the fix,
    // so the replacement is accepted as it is.
    EXPECT_EQ(joined(ProtectedTokens::resolve({{1, 7}, {1, 2}}, a, Characters::split(u"x"), tokens, away)), "x");
    // The original range is a space, the token and a space. Undoing the hunk without the token
    // that stands elsewhere leaves the two spaces.
    EXPECT_EQ(joined(ProtectedTokens::resolve({{1, 7}, {1, 1}}, a, {}, tokens, {{{2, 6}}, true})), "  ");
    // This range is clear of the token, yet the flag alone brings the original f back.
    EXPECT_EQ(joined(ProtectedTokens::resolve({{7, 8}, {7, 9}}, a, Characters::split(u"gh"), tokens, {{}, true})),
              "f");
    // An empty token never counts as shared.
    const QList<QStringView> x = Characters::split(u"x");
    // The empty range at 1 lies within the hunk but holds no character, so it cannot cause the
    // hunk to be undone.
    EXPECT_EQ(joined(ProtectedTokens::resolve({{0, 2}, {0, 1}}, a, x, {{1, 1}})), "x");
}

TEST(ProtectedTokens, KeepOnCharactersWithGivenRanges)
{
    // A caller with its own atomic pieces: plain words around them may change, the pieces may not.
    const QString original = utf8("teh [b]bold[/b] teh");
    const QString fixed = utf8("the [b]bolt[/b] the");
    // The opening tag starts at 4, behind "teh ", and the closing one ends at 15, so the tags and
    // the word between them form one piece.
    const QList<CharRange> tokens{{4, 15}};
    EXPECT_EQ(ProtectedTokens::keep(Characters::split(original), Characters::split(fixed), tokens),
              "the [b]bold[/b] the");
    // Without ranges even the text that looks like markup is open to change: this overload
    // protects only what it is given.
    EXPECT_EQ(ProtectedTokens::keep(Characters::split(original), Characters::split(fixed), {}), fixed);
}

// The original is built from words and tokens, and the fix from the same segments with small
// edits. Tokens are never moved or dropped on purpose here, so they must all be found in the
// result in their original order.
TEST(ProtectedTokens, RandomFixesNeverSplitATokenAndKeepEverythingElse)
{
    // Few letters, shared with the tokens, so that a character diff would find many false partners.
    const QString letters = "acehkmnost";
    const QStringList tokenPool{"`make chek`", "`teh`", "@ana", "@ops-team", "#dev", ":smile:", ":+1:",
                                "https://ex.com/teh", "<@U12>", "<https://a.io|teh>", utf8("\U0001F389")};
    const QStringList literals{utf8("\U0001F389")};
    // The fixed seed makes a failing round come back on the next run with the same standard
    // library; the standard leaves the algorithm of the distribution open, so another library may
    // draw other texts.
    std::mt19937 rng(20261216);
    // Gives 0 to n - 1, so n must be at least 1.
    auto below = [&](qsizetype n) { return qsizetype(std::uniform_int_distribution<qsizetype>(0, n - 1)(rng)); };
    auto chance = [&](int percent) { return below(100) < percent; };
    auto letter = [&] { return letters[below(letters.size())]; };
    auto word = [&] {
        QString w;
        for (qsizetype k = 1 + below(6); k > 0; --k)
            w += letter();
        return w;
    };
    // One letter replaced, added or dropped; never leaves the piece empty.
    auto touch = [&](QString piece, const QString& alphabet) {
        // The position counts UTF-16 units, so an edit of the party emoji can split its surrogate
        // pair in the fix. The token has to come back whole all the same.
        const qsizetype at = below(piece.size());
        // A piece of one unit draws from two cases only, which rules out the removal that would
        // empty it.
        switch (below(piece.size() > 1 ? 3 : 2)) {
        case 0: piece[at] = alphabet[below(alphabet.size())]; break;
        case 1: piece.insert(at, alphabet[below(alphabet.size())]); break;
        default: piece.remove(at, 1); break;
        }
        return piece;
    };

    for (int round = 0; round < 400; ++round) {
        struct Segment {
            QString text;
            bool token;
        };
        QList<Segment> segments;
        for (qsizetype k = 2 + below(10); k > 0; --k)
            segments.append(chance(35) ? Segment{tokenPool[below(tokenPool.size())], true} : Segment{word(), false});
        // Decided once per round, so that about half of the rounds leave every token alone and can
        // be held to the stricter check that the fix comes back unchanged.
        const bool editTokens = chance(50);
        QStringList before;
        QStringList after;
        QStringList tokens;
        for (const Segment& s : segments) {
            before << s.text;
            if (s.token) {
                // Recorded from the original, in order and with repeats, before the fix may damage
                // the token.
                tokens << s.text;
                after << (editTokens && chance(40) ? touch(s.text, letters + ":@`") : s.text);
            } else if (chance(40)) {
                // Of 100 words about 40 are edited; of the other 60 one in ten is left out of the
                // fix, which makes about 6.
                after << touch(s.text, letters);
            } else if (!chance(10)) {
                after << s.text;
            }
            if (chance(5))
                after << word();
        }
        const QString original = before.join(u' ');
        const QString fixed = after.join(u' ');
        SCOPED_TRACE(qPrintable(original + " -> " + fixed));
        const QString kept = ProtectedTokens::keep(original, fixed, literals);
        // Only words changed, and spaces keep them away from the tokens, so there is nothing to
        // undo or trim.
        if (!editTokens) {
            EXPECT_EQ(kept, fixed);
        }
        // Each search starts behind the previous match. This checks the order, and a token that
        // occurs twice must be found twice.
        qsizetype from = 0;
        for (const QString& token : tokens) {
            const qsizetype at = kept.indexOf(token, from);
            // ASSERT ends the test here, because a position of -1 would put the next search at a
            // meaningless start.
            ASSERT_GE(at, 0) << qPrintable(token) << " lost in " << qPrintable(kept);
            from = at + token.size();
        }
    }
}

// Unlike the test before, this one changes the places and numbers of tokens but not their letters,
// so it compares counts and not order.
TEST(ProtectedTokens, RandomMovesKeepEveryTokenAsOftenAsTheOriginal)
{
    // Fixes that move, drop, copy and keep tokens among words that change: the result holds each token text
    // exactly as often as the original, and a fix that only moved tokens stands whole.
    const QStringList tokenPool{"`make`", "@ana", "@ops-team", "#dev", ":smile:", "https://ex.com/q", "<@U12>",
                                utf8("\U0001F389")};
    const QStringList literals{utf8("\U0001F389")};
    const QStringList words{"teh", "the", "cat", "sat", "on", "mat", "recieve", "receive", "and"};
    std::mt19937 rng(20270125);
    auto below = [&](qsizetype n) { return qsizetype(std::uniform_int_distribution<qsizetype>(0, n - 1)(rng)); };
    auto chance = [&](int percent) { return below(100) < percent; };

    for (int round = 0; round < 400; ++round) {
        QStringList before;
        for (qsizetype k = 2 + below(10); k > 0; --k)
            before << (chance(35) ? tokenPool[below(tokenPool.size())] : words[below(words.size())]);
        QStringList after = before;
        // In these rounds words are moved as well as tokens, but nothing is added, changed or
        // dropped.
        const bool onlyMoves = chance(30);
        for (qsizetype k = 1 + below(3); k > 0; --k) {
            const qsizetype from = below(after.size());
            const QString piece = after.takeAt(from);
            const bool token = tokenPool.contains(piece);
            // Outside the rounds of pure moves a token is moved in about 60 of 100 cases; the
            // remaining 40 split evenly into copied and dropped. A word is always replaced.
            if (onlyMoves || (token && chance(60))) {
                // The extra 1 allows the place behind the last piece. The old place can be drawn
                // too, so a move may change nothing.
                after.insert(below(after.size() + 1), piece); // moved
            } else if (token && chance(50)) {
                after.insert(from, piece); // kept, and copied elsewhere
                after.insert(below(after.size() + 1), piece);
            } else if (!token) {
                // The same word can be drawn again, in which case the step leaves the text as it
                // was.
                after.insert(from, words[below(words.size())]); // a word changed
            } // else the token is dropped
        }
        const QString original = before.join(u' ');
        const QString fixed = after.join(u' ');
        SCOPED_TRACE(qPrintable(original + " -> " + fixed));
        const QString kept = ProtectedTokens::keep(original, fixed, literals);
        // The fix holds each token as often as the original does, so there is no copy to remove
        // and no loss to make good.
        if (onlyMoves) {
            EXPECT_EQ(kept, fixed);
        }
        // Going through the whole pool also checks that tokens the original lacks do not appear.
        // No pool entry is part of another entry or of a word, so plain substring counts are
        // exact.
        for (const QString& token : tokenPool)
            EXPECT_EQ(kept.count(token), original.count(token)) << qPrintable(token) << " in " << qPrintable(kept);
    }
}
