#include "words/ProtectedTokens.h"

#include "words/Characters.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <QSet>

#include <algorithm>
#include <memory>

namespace mendra::ProtectedTokens {
namespace {

// ICU syntax, so that \w, \s and the look-behinds mean what they mean to ICU.
constexpr const char* patternSources[] = {
    R"((?s)```.*?```)",                                        // fenced code
    R"(`[^`\n]+`)",                                            // inline code
    R"(<[@#!][^>\s]+>|<(?:https?|mailto):[^>\s]+>)",           // angle-bracket reference
    R"re((?:https?://|www\.)[^\s<>]*[^\s<>.,;:!?)\]'"])re",    // web address, trailing punctuation left out
    R"((?<![\w@./])@[\p{L}\p{N}][\p{L}\p{N}._-]*)",            // mention
    R"((?<![\w#&/])#[\p{L}\p{N}][\p{L}\p{N}._-]*)",            // channel or hash tag
    R"((?<![\w:]):[a-z0-9_+'-]+:(?![\w]))",                    // emoji code
};

using Patterns = std::vector<std::unique_ptr<icu::RegexPattern>>;

// Compiled once; a pattern may be shared by matchers on any thread.
const Patterns& patterns()
{
    static const Patterns compiled = [] {
        Patterns out;
        for (const char* source : patternSources) {
            UParseError where{};
            UErrorCode status = U_ZERO_ERROR;
            std::unique_ptr<icu::RegexPattern> p(
                icu::RegexPattern::compile(icu::UnicodeString::fromUTF8(source), 0, where, status));
            Q_ASSERT(U_SUCCESS(status));
            if (U_SUCCESS(status) && p)
                out.push_back(std::move(p));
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
    for (const auto& pattern : patterns()) {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::RegexMatcher> matcher(pattern->matcher(alias, status));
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

// What a hunk gives: the original characters, or inserted[from, to).
struct Resolution {
    bool original = false;
    qsizetype from = 0;
    qsizetype to = 0;
};

Resolution decide(const CharDiff::Hunk& hunk, const QList<QStringView>& a, const QList<QStringView>& inserted,
                  const QList<CharRange>& tokens)
{
    const qint64 lo = hunk.old.lower;
    const qint64 hi = hunk.old.upper;
    bool endsAtLo = false;
    bool startsAtHi = false;
    for (const CharRange& t : tokens) {
        const bool shares = lo != hi && !t.isEmpty() && t.lower < hi && lo < t.upper;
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

KeepResult keepCut(const QList<QStringView>& a, const std::vector<int>& aIds, const QList<QStringView>& b,
                   const std::vector<int>& bIds, const QList<CharRange>& tokens)
{
    KeepResult result;
    qsizetype units = 0;
    for (QStringView ch : b)
        units += ch.size();
    result.text.reserve(units);

    auto append = [&](const QList<QStringView>& from, qsizetype begin, qsizetype end) {
        for (qsizetype i = begin; i < end; ++i)
            result.text.append(from[i]);
    };

    qsizetype c = 0;
    for (const CharDiff::Hunk& hunk : CharDiff::hunks(aIds, bIds)) {
        const qsizetype lo = qsizetype(hunk.old.lower);
        const qsizetype hi = qsizetype(hunk.old.upper);
        append(a, c, lo);
        const QList<QStringView> inserted = b.mid(qsizetype(hunk.new_.lower), qsizetype(hunk.new_.size()));
        const Resolution r = decide(hunk, a, inserted, tokens);
        if (r.original) {
            append(a, lo, hi);
            result.undone = true;
        } else {
            append(inserted, r.from, r.to);
            result.undone = result.undone || r.from > 0 || r.to < inserted.size();
            const auto kept = bIds.begin() + qsizetype(hunk.new_.lower);
            result.survived = result.survived
                || !std::equal(kept + r.from, kept + r.to, aIds.begin() + lo, aIds.begin() + hi);
        }
        c = hi;
    }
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
                           const QList<CharRange>& tokens)
{
    const Resolution r = decide(hunk, a, inserted, tokens);
    if (r.original)
        return a.mid(qsizetype(hunk.old.lower), qsizetype(hunk.old.size()));
    return inserted.mid(r.from, r.to - r.from);
}

} // namespace mendra::ProtectedTokens
