#include "words/ProtectedTokens.h"

#include "words/Characters.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <QSet>

#include <algorithm>
#include <map>
#include <memory>
#include <span>

namespace mendra::ProtectedTokens {
namespace {

// ICU syntax, so that \w, \s and the look-behinds mean what they mean to ICU. Each pattern comes with the
// strings one of which every match holds: a text without any of them is not searched, which spares the
// look-behinds' try at every position of a text without a token (most texts).
struct PatternSource {
    const char* pattern;
    const char* markers[2];
};
const PatternSource patternSources[] = {
    // fenced code
    {R"((?s)```.*?```)", {"```", nullptr}},
    // inline code
    {R"(`[^`\n]+`)", {"`", nullptr}},
    // angle-bracket reference
    {R"(<[@#!][^>\s]+>|<(?:https?|mailto):[^>\s]+>)", {"<", nullptr}},
    // web address, trailing punctuation left out
    {R"re((?:https?://|www\.)[^\s<>]*[^\s<>.,;:!?)\]'"])re", {"http", "www."}},
    // mention
    {R"((?<![\w@./])@[\p{L}\p{N}][\p{L}\p{N}._-]*)", {"@", nullptr}},
    // channel or hash tag
    {R"((?<![\w#&/])#[\p{L}\p{N}][\p{L}\p{N}._-]*)", {"#", nullptr}},
    // emoji code
    {R"((?<![\w:]):[a-z0-9_+'-]+:(?![\w]))", {":", nullptr}},
};

struct Pattern {
    std::unique_ptr<icu::RegexPattern> compiled;
    QStringList markers;
};
using Patterns = std::vector<Pattern>;

// Compiled once; a pattern may be shared by matchers on any thread.
const Patterns& patterns()
{
    static const Patterns compiled = [] {
        Patterns out;
        for (const PatternSource& source : patternSources) {
            UParseError where{};
            UErrorCode status = U_ZERO_ERROR;
            std::unique_ptr<icu::RegexPattern> p(
                icu::RegexPattern::compile(icu::UnicodeString::fromUTF8(source.pattern), 0, where, status));
            Q_ASSERT(U_SUCCESS(status));
            if (!U_SUCCESS(status) || !p)
                continue;
            QStringList markers;
            for (const char* marker : source.markers)
                if (marker)
                    markers.append(QString::fromLatin1(marker));
            out.push_back({std::move(p), std::move(markers)});
        }
        return out;
    }();
    return compiled;
}

// A text cut into characters, with ids from one shared CharacterIds.
struct Cut {
    QList<QStringView> chars;
    std::vector<int> ids;
    std::vector<qsizetype> starts; // UTF-16 offset of each character, then the text's length
};

Cut cut(QStringView text, CharacterIds& ids)
{
    Cut c;
    c.ids = ids.ids(text, &c.starts);
    c.chars.reserve(qsizetype(c.ids.size()));
    for (size_t k = 0; k + 1 < c.starts.size(); ++k)
        c.chars.append(text.sliced(c.starts[k], c.starts[k + 1] - c.starts[k]));
    return c;
}

// A UTF-16 range widened to the characters it touches, so both ends sit on character boundaries.
CharRange toCharacters(const std::vector<qsizetype>& starts, qsizetype from, qsizetype to)
{
    const auto lower = std::upper_bound(starts.begin(), starts.end(), from) - 1;
    const auto upper = std::lower_bound(starts.begin(), starts.end(), to);
    return {qint64(lower - starts.begin()), qint64(upper - starts.begin())};
}

QList<CharRange> rangesIn(QStringView text, const Cut& c, CharacterIds& ids, const QStringList& literals)
{
    QList<CharRange> found;
    if (text.size() > qsizetype(INT32_MAX))
        return found;

    const icu::UnicodeString alias(false, reinterpret_cast<const char16_t*>(text.utf16()), int32_t(text.size()));
    for (const Pattern& pattern : patterns()) {
        if (std::none_of(pattern.markers.cbegin(), pattern.markers.cend(),
                         [text](const QString& marker) { return text.contains(marker); }))
            continue;
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::RegexMatcher> matcher(pattern.compiled->matcher(alias, status));
        if (U_FAILURE(status) || !matcher)
            continue;
        while (matcher->find(status) && U_SUCCESS(status)) {
            const int32_t from = matcher->start(status);
            const int32_t to = matcher->end(status);
            if (U_FAILURE(status))
                break;
            found.append(toCharacters(c.starts, from, to));
        }
    }

    // Literals are matched as whole characters, compared canonically, so a hit never splits one.
    const auto n = c.ids.end();
    QSet<QString> seen;
    for (const QString& literal : literals) {
        if (literal.isEmpty() || seen.contains(literal))
            continue;
        seen.insert(literal);
        const std::vector<int> needle = ids.ids(literal);
        if (needle.empty())
            continue;
        auto from = c.ids.begin();
        while (from < n) {
            const auto hit = std::search(from, n, needle.begin(), needle.end());
            if (hit == n)
                break;
            const qint64 at = hit - c.ids.begin();
            found.append({at, at + qint64(needle.size())});
            from = hit + qsizetype(needle.size());
        }
    }
    return merge(std::move(found));
}

bool gluesInFront(QStringView ch)
{
    return Characters::isLetter(ch) || Characters::isNumber(ch) || ch == u"_" || ch == u"-";
}

bool gluesBehind(QStringView ch)
{
    return gluesInFront(ch) || ch == u"@" || ch == u"#" || ch == u":";
}

// Whether every position of `range` lies in one of `away` (sorted, not overlapping).
bool coveredBy(CharRange range, const QList<CharRange>& away)
{
    for (const CharRange& r : away) {
        if (range.isEmpty())
            return true;
        if (r.lower <= range.lower && range.lower < r.upper)
            range.lower = r.upper;
    }
    return range.isEmpty();
}

// What a hunk gives: the original characters (less the ranges moved away), or inserted[from, to).
struct Resolution {
    bool original = false;
    qsizetype from = 0;
    qsizetype to = 0;
};

Resolution decide(const CharDiff::Hunk& hunk, const QList<QStringView>& a, const QList<QStringView>& inserted,
                  const QList<CharRange>& tokens, const Standing& standing)
{
    if (standing.givesBack)
        return {true, 0, 0};
    const qint64 lo = hunk.old.lower;
    const qint64 hi = hunk.old.upper;
    bool endsAtLo = false;
    bool startsAtHi = false;
    for (const CharRange& t : tokens) {
        const CharRange shared{std::max(lo, t.lower), std::min(hi, t.upper)};
        const bool shares = lo != hi && !t.isEmpty() && !shared.isEmpty() && !coveredBy(shared, standing.away);
        const bool insideInsertion = lo == hi && t.lower < lo && lo < t.upper;
        if (shares || insideInsertion)
            return {true, 0, 0};
        endsAtLo = endsAtLo || t.upper == lo;
        startsAtHi = startsAtHi || t.lower == hi;
    }
    Resolution r{false, 0, inserted.size()};
    // A token the original already had glued to a word keeps that word editable: trimming the insertion there
    // would cut letters out of the fixed word ("teh👋" -> "th👋") without keeping anything off the token.
    if (endsAtLo && lo < a.size() && gluesInFront(a[qsizetype(lo)]))
        endsAtLo = false;
    if (startsAtHi && hi > 0 && gluesBehind(a[qsizetype(hi - 1)]))
        startsAtHi = false;
    if (endsAtLo)
        while (r.from < r.to && gluesInFront(inserted[r.from]))
            ++r.from;
    if (startsAtHi)
        while (r.to > r.from && gluesBehind(inserted[r.to - 1]))
            --r.to;
    return r;
}

// The original characters of a hunk given back, less those of the ranges the fix moved away.
void appendOriginal(QList<QStringView>& out, const CharDiff::Hunk& hunk, const QList<QStringView>& a,
                    const QList<CharRange>& away)
{
    for (qint64 i = hunk.old.lower; i < hunk.old.upper; ++i)
        if (!coveredBy({i, i + 1}, away))
            out.append(a[qsizetype(i)]);
}

// A text cut into diff units: single characters, and whole protected pieces under ids that stand for
// their text. Pieces are atomic in the diff: a piece matches only a piece of the same text, never the
// characters of another word, so no hunk can start or end inside one.
struct Units {
    std::vector<int> ids;
    std::vector<qsizetype> starts; // the first character of each unit, then the character count
};

// Negative ids for piece texts; character ids are never negative.
class PieceIds {
public:
    int id(std::span<const int> text)
    {
        const auto [at, fresh] = ids_.try_emplace(std::vector<int>(text.begin(), text.end()), -1 - int(ids_.size()));
        return at->second;
    }

private:
    std::map<std::vector<int>, int> ids_;
};

// A stretch of a text that the diff takes as one unit, under the id of `text`: its own characters, or
// for the fix's edited version of a token, the token's.
struct Piece {
    CharRange range;
    std::span<const int> text;
};

// `pieces` sorted, non-empty, not overlapping, within the text.
Units collapse(const std::vector<int>& chars, const QList<Piece>& pieces, PieceIds& pieceIds)
{
    Units u;
    u.ids.reserve(chars.size());
    u.starts.reserve(chars.size() + 1);
    qsizetype at = 0;
    auto singles = [&](qsizetype end) {
        for (; at < end; ++at) {
            u.ids.push_back(chars[size_t(at)]);
            u.starts.push_back(at);
        }
    };
    for (const Piece& piece : pieces) {
        singles(qsizetype(piece.range.lower));
        u.ids.push_back(pieceIds.id(piece.text));
        u.starts.push_back(at);
        at = qsizetype(piece.range.upper);
    }
    singles(qsizetype(chars.size()));
    u.starts.push_back(at);
    return u;
}

// Where the fix still holds the text of a protected range of the original, left to right, never
// overlapping, the longest text first where several start at one place.
QList<CharRange> occurrences(const std::vector<int>& b, const std::vector<int>& aIds, const QList<CharRange>& tokens)
{
    QHash<int, std::vector<std::span<const int>>> byFirst;
    for (const CharRange& t : tokens) {
        const auto text = std::span(aIds).subspan(size_t(t.lower), size_t(t.size()));
        auto& texts = byFirst[text.front()];
        if (std::ranges::none_of(texts, [&](std::span<const int> known) { return std::ranges::equal(known, text); }))
            texts.push_back(text);
    }
    for (auto& texts : byFirst)
        std::ranges::stable_sort(texts, [](std::span<const int> l, std::span<const int> r) { return l.size() > r.size(); });

    QList<CharRange> found;
    const std::span<const int> rest(b);
    for (size_t j = 0; j < b.size();) {
        size_t length = 0;
        if (const auto texts = byFirst.constFind(b[j]); texts != byFirst.cend()) {
            for (std::span<const int> text : *texts) {
                if (text.size() <= b.size() - j && std::ranges::equal(text, rest.subspan(j, text.size()))) {
                    length = text.size();
                    break;
                }
            }
        }
        if (length > 0)
            found.append({qint64(j), qint64(j + length)});
        j += std::max<size_t>(length, 1);
    }
    return found;
}

// The stretch of the fix that a character diff pairs with most characters of a protected range, at
// most twice as long: the fix's edited version of that token ("Acme Widgt" -> "Acme Widget"), which
// stands for it in the diff. A stretch any longer would take the fix's own words along.
QList<Piece> editedVersions(const std::vector<int>& aIds, const std::vector<int>& b, const QList<CharRange>& tokens)
{
    std::vector<qint64> partner(aIds.size(), -1);
    qint64 x = 0;
    qint64 y = 0;
    auto pairUpTo = [&](qint64 end) {
        for (; x < end; ++x, ++y)
            partner[size_t(x)] = y;
    };
    // Past the step bound the texts are a rewrite, not an edit: no token has a version then.
    bool gaveUp = false;
    const QList<CharDiff::Hunk> hunks = CharDiff::hunks(aIds, b, &gaveUp);
    if (gaveUp)
        return {};
    for (const CharDiff::Hunk& h : hunks) {
        pairUpTo(h.old.lower);
        x = h.old.upper;
        y = h.new_.upper;
    }
    pairUpTo(qint64(aIds.size()));

    QList<Piece> out;
    for (const CharRange& t : tokens) {
        qint64 paired = 0;
        CharRange stretch{-1, -1};
        for (qint64 k = t.lower; k < t.upper; ++k) {
            if (const qint64 p = partner[size_t(k)]; p >= 0) {
                stretch = {paired++ == 0 ? p : stretch.lower, p + 1};
            }
        }
        if (2 * paired > t.size() && stretch.size() <= 2 * t.size())
            out.append({stretch, std::span(aIds).subspan(size_t(t.lower), size_t(t.size()))});
    }
    return out;
}

// The fix's pieces: the original's protected texts it still holds, then the edited versions of the
// others where they overlap none of those. An edited token is then paired with its original whole.
QList<Piece> fixPieces(const std::vector<int>& b, const std::vector<int>& aIds, const QList<CharRange>& tokens)
{
    QList<Piece> out;
    for (const CharRange& r : occurrences(b, aIds, tokens))
        out.append({r, std::span(b).subspan(size_t(r.lower), size_t(r.size()))});
    const qsizetype held = out.size();
    for (const Piece& version : editedVersions(aIds, b, tokens)) {
        const CharRange r = version.range;
        if (std::none_of(out.begin(), out.begin() + held,
                         [&](const Piece& p) { return p.range.lower < r.upper && r.lower < p.range.upper; }))
            out.append(version);
    }
    std::ranges::sort(out, {}, [](const Piece& p) { return p.range.lower; });
    return out;
}

// Ranges cut to a text of `size` characters and merged.
QList<CharRange> within(QList<CharRange> ranges, qint64 size)
{
    for (CharRange& r : ranges) {
        r.lower = std::clamp<qint64>(r.lower, 0, size);
        r.upper = std::clamp<qint64>(r.upper, 0, size);
    }
    return merge(std::move(ranges));
}

// How the fix as a whole stands to the protected pieces of each unit hunk. A piece the fix deletes in one place
// and holds in another was moved: both changes stand. One it deletes and holds nowhere else was dropped: its hunk
// gives its original back. A copy the fix adds beyond the original's, or a piece it moved and edited, would
// double or change a token: the hunk that inserts it gives its original back. Giving a hunk back drops what it
// inserted, which may leave a deletion elsewhere without its partner: repeated until nothing changes.
std::vector<Standing> standings(const QList<CharDiff::Hunk>& unitHunks, const Units& ua, const Units& ub,
                                const std::vector<int>& aIds, const std::vector<int>& bIds)
{
    const size_t n = size_t(unitHunks.size());
    const auto unitText = [](const Units& u, const std::vector<int>& ids, size_t unit) {
        return std::span(ids).subspan(size_t(u.starts[unit]), size_t(u.starts[unit + 1] - u.starts[unit]));
    };
    QHash<int, std::span<const int>> pieceTexts;
    for (size_t x = 0; x < ua.ids.size(); ++x)
        if (ua.ids[x] < 0)
            pieceTexts.insert(ua.ids[x], unitText(ua, aIds, x));

    std::vector<bool> givesBack(n, false);
    for (size_t h = 0; h < n; ++h) {
        const CharDiff::Hunk& u = unitHunks[qsizetype(h)];
        for (qint64 y = u.new_.lower; y < u.new_.upper; ++y) {
            const int id = ub.ids[size_t(y)];
            if (id < 0 && !std::ranges::equal(unitText(ub, bIds, size_t(y)), pieceTexts.value(id)))
                givesBack[h] = true; // an edited version the fix moved
        }
    }

    // Deletions and insertions of each piece in text order, a hunk that stands before one given back; the
    // first deletions pair with the first insertions.
    struct Deleted {
        size_t hunk;
        size_t unit;
    };
    QHash<int, QList<Deleted>> paired;
    for (bool changed = true; changed;) {
        changed = false;
        QHash<int, QList<Deleted>> deletions;
        QHash<int, QList<size_t>> insertions;
        for (const bool back : {false, true}) {
            for (size_t h = 0; h < n; ++h) {
                if (givesBack[h] != back)
                    continue;
                const CharDiff::Hunk& u = unitHunks[qsizetype(h)];
                for (qint64 x = u.old.lower; x < u.old.upper; ++x)
                    if (const int id = ua.ids[size_t(x)]; id < 0)
                        deletions[id].append({h, size_t(x)});
                if (!back)
                    for (qint64 y = u.new_.lower; y < u.new_.upper; ++y)
                        if (const int id = ub.ids[size_t(y)]; id < 0)
                            insertions[id].append(h);
            }
        }
        paired.clear();
        const auto giveBack = [&](size_t h) {
            changed = changed || !givesBack[h];
            givesBack[h] = true;
        };
        for (auto piece = deletions.cbegin(); piece != deletions.cend(); ++piece) {
            const QList<size_t> held = insertions.value(piece.key());
            const qsizetype moved = std::min(piece->size(), held.size());
            paired.insert(piece.key(), piece->first(moved));
            for (const Deleted& dropped : piece->sliced(moved))
                giveBack(dropped.hunk);
        }
        for (auto piece = insertions.cbegin(); piece != insertions.cend(); ++piece)
            for (const size_t surplus : piece->sliced(std::min(piece->size(), deletions.value(piece.key()).size())))
                giveBack(surplus);
    }

    std::vector<Standing> out(n);
    for (size_t h = 0; h < n; ++h)
        out[h].givesBack = givesBack[h];
    for (const QList<Deleted>& moved : std::as_const(paired))
        for (const Deleted& d : moved)
            out[d.hunk].away.append({ua.starts[d.unit], ua.starts[d.unit + 1]});
    for (Standing& standing : out)
        std::ranges::sort(standing.away, {}, &CharRange::lower);
    return out;
}

KeepResult keepCut(const QList<QStringView>& a, const std::vector<int>& aIds, const QList<QStringView>& b,
                   const std::vector<int>& bIds, const QList<CharRange>& tokens)
{
    // A caller's range may run past the text (into what follows it); the hunks still meet it whole.
    const QList<CharRange> inText = within(tokens, qint64(aIds.size()));
    PieceIds pieceIds;
    QList<Piece> tokenPieces;
    for (const CharRange& t : inText)
        tokenPieces.append({t, std::span(aIds).subspan(size_t(t.lower), size_t(t.size()))});
    const Units ua = collapse(aIds, tokenPieces, pieceIds);
    const Units ub = collapse(bIds, fixPieces(bIds, aIds, inText), pieceIds);

    KeepResult result;
    qsizetype units = 0;
    for (QStringView ch : b)
        units += ch.size();
    result.text.reserve(units);

    auto append = [&](const QList<QStringView>& from, qsizetype begin, qsizetype end) {
        for (qsizetype i = begin; i < end; ++i)
            result.text.append(from[i]);
    };

    // A token paired with its edited version is kept from the original like any unchanged stretch.
    size_t ux = 0;
    size_t uy = 0;
    auto pairUnitsUpTo = [&](size_t end) {
        for (; ux < end; ++ux, ++uy) {
            const auto at = aIds.begin() + ua.starts[ux];
            const auto from = bIds.begin() + ub.starts[uy];
            result.undone = result.undone
                || (ua.ids[ux] < 0 && !std::equal(at, aIds.begin() + ua.starts[ux + 1], from,
                                                  bIds.begin() + ub.starts[uy + 1]));
        }
    };

    qsizetype c = 0;
    const QList<CharDiff::Hunk> unitHunks = CharDiff::hunks(ua.ids, ub.ids);
    const std::vector<Standing> standing = standings(unitHunks, ua, ub, aIds, bIds);
    for (qsizetype k = 0; k < unitHunks.size(); ++k) {
        const CharDiff::Hunk& unitHunk = unitHunks[k];
        pairUnitsUpTo(size_t(unitHunk.old.lower));
        ux = size_t(unitHunk.old.upper);
        uy = size_t(unitHunk.new_.upper);
        const CharDiff::Hunk hunk{{ua.starts[size_t(unitHunk.old.lower)], ua.starts[size_t(unitHunk.old.upper)]},
                                  {ub.starts[size_t(unitHunk.new_.lower)], ub.starts[size_t(unitHunk.new_.upper)]}};
        const qsizetype lo = qsizetype(hunk.old.lower);
        const qsizetype hi = qsizetype(hunk.old.upper);
        append(a, c, lo);
        const QList<QStringView> inserted = b.mid(qsizetype(hunk.new_.lower), qsizetype(hunk.new_.size()));
        const Standing& stands = standing[size_t(k)];
        const Resolution r = decide(hunk, a, inserted, tokens, stands);
        if (r.original) {
            QList<QStringView> given;
            appendOriginal(given, hunk, a, stands.away);
            append(given, 0, given.size());
            result.undone = true;
            result.survived = result.survived || !stands.away.isEmpty();
        } else {
            append(inserted, r.from, r.to);
            result.undone = result.undone || r.from > 0 || r.to < inserted.size();
            const auto kept = bIds.begin() + qsizetype(hunk.new_.lower);
            result.survived = result.survived
                || !std::equal(kept + r.from, kept + r.to, aIds.begin() + lo, aIds.begin() + hi);
        }
        c = hi;
    }
    pairUnitsUpTo(ua.ids.size());
    append(a, c, a.size());
    return result;
}

} // namespace

QList<CharRange> ranges(const QString& text, const QStringList& literals)
{
    CharacterIds ids;
    const Cut c = cut(text, ids);
    return rangesIn(text, c, ids, literals);
}

QList<CharRange> merge(QList<CharRange> ranges)
{
    std::stable_sort(ranges.begin(), ranges.end(),
                     [](const CharRange& l, const CharRange& r) { return l.lower < r.lower; });
    QList<CharRange> out;
    for (const CharRange& r : ranges) {
        if (r.isEmpty())
            continue;
        if (!out.isEmpty() && out.last().upper >= r.lower)
            out.last().upper = std::max(out.last().upper, r.upper);
        else
            out.append(r);
    }
    return out;
}

KeepResult guard(const QString& original, const QString& fixed, const QStringList& literals)
{
    CharacterIds ids;
    const Cut a = cut(original, ids);
    const Cut b = cut(fixed, ids);
    if (a.ids == b.ids)
        return {fixed, false, false};
    const QList<CharRange> tokens = rangesIn(original, a, ids, literals);
    if (tokens.isEmpty())
        return {fixed, false, true};
    return keepCut(a.chars, a.ids, b.chars, b.ids, tokens);
}

QString keep(const QString& original, const QString& fixed, const QStringList& literals)
{
    return guard(original, fixed, literals).text;
}

QString keep(const QList<QStringView>& original, const QList<QStringView>& fixed, const QList<CharRange>& tokens)
{
    CharacterIds ids;
    return keepCut(original, ids.ids(original), fixed, ids.ids(fixed), tokens).text;
}

QList<QStringView> resolve(const CharDiff::Hunk& hunk, const QList<QStringView>& a, const QList<QStringView>& inserted,
                           const QList<CharRange>& tokens, const Standing& standing)
{
    const Resolution r = decide(hunk, a, inserted, tokens, standing);
    if (!r.original)
        return inserted.mid(r.from, r.to - r.from);
    QList<QStringView> given;
    appendOriginal(given, hunk, a, standing.away);
    return given;
}

} // namespace mendra::ProtectedTokens
