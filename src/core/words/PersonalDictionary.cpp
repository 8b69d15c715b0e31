#include "words/PersonalDictionary.h"

#include "words/Characters.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <unicode/uchar.h>

#include <algorithm>
#include <climits>
#include <map>
#include <span>
#include <vector>

namespace mendra::PersonalDictionary {
namespace {

bool isJoiner(QStringView c) { return c == u"'" || c == u"\u2019" || c == u"-"; }
bool isWordCharacter(QStringView c) { return Characters::isLetter(c) || Characters::isNumber(c); }

bool isValidTrimmed(const QString& trimmed)
{
    if (trimmed.isEmpty() || Characters::codePointCount(trimmed) > maxChars)
        return false;
    qsizetype units = 0;
    for (qsizetype i = 0; i < trimmed.size(); i += units)
        if (Characters::isAlphanumeric(Characters::codePointAt(trimmed, i, units)))
            return true;
    return false;
}

// Distance over character ids, exactly as the full table with the row-minimum exit would give it,
// kept in three rolling rows. `banded` computes only the cells within cap of the diagonal: every
// other cell is above the cap anyway, so a result up to the cap is the same, and any larger one
// reads as cap + 1 (all that matching needs).
class Distance {
public:
    int operator()(std::span<const int> a, std::span<const int> b, int cap, bool banded = false)
    {
        const int m = int(a.size());
        const int n = int(b.size());
        if (std::abs(m - n) > cap)
            return cap + 1;
        if (m == 0)
            return n;
        if (n == 0)
            return m;
        const int above = cap + 1;
        rows_.resize(size_t(3 * (n + 1)));
        int* before = rows_.data();        // row i - 2
        int* previous = before + (n + 1);  // row i - 1
        int* current = previous + (n + 1); // row i
        for (int j = 0; j <= n; ++j)
            previous[j] = j;
        for (int i = 1; i <= m; ++i) {
            const int lo = banded ? std::max(1, i - cap) : 1;
            const int hi = banded ? std::min(n, i + cap) : n;
            current[lo - 1] = lo == 1 ? i : above;
            int rowMin = INT_MAX;
            for (int j = lo; j <= hi; ++j) {
                const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
                int v = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + cost});
                if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                    v = std::min(v, before[j - 2] + 1);
                current[j] = v;
                rowMin = std::min(rowMin, v);
            }
            if (hi < n)
                current[hi + 1] = above;
            if (rowMin > cap)
                return cap + 1;
            std::swap(before, previous);
            std::swap(previous, current);
        }
        return banded ? std::min(previous[n], above) : previous[n];
    }

private:
    std::vector<int> rows_;
};

// One bit per character (hashed). Each edit removes at most one character from the set of a and adds
// at most one of b (a transposition none), so the characters of one missing from the other bound
// the distance from below; a shared bit only lowers that count, so the bound stays safe.
quint64 signature(std::span<const int> characters)
{
    quint64 bits = 0;
    for (int c : characters)
        bits |= quint64(1) << (quint32(c) * 2654435761u >> 26);
    return bits;
}

bool moreBitsThan(quint64 bits, int n)
{
    for (int i = 0; i < n && bits; ++i)
        bits &= bits - 1;
    return bits != 0;
}

bool surelyAbove(quint64 a, quint64 b, int cap) { return moreBitsThan(a & ~b, cap) || moreBitsThan(b & ~a, cap); }

bool attachesBackward(char32_t c)
{
    const auto k = u_getIntPropertyValue(UChar32(c), UCHAR_GRAPHEME_CLUSTER_BREAK);
    return k == U_GCB_EXTEND || k == U_GCB_SPACING_MARK || k == U_GCB_ZWJ;
}

bool attachesForward(char32_t c) { return u_getIntPropertyValue(UChar32(c), UCHAR_GRAPHEME_CLUSTER_BREAK) == U_GCB_PREPEND; }

int capFor(int length) { return length <= 3 ? 0 : length <= 6 ? 1 : 2; }

// The text's tokens, normalised and interned once for all entries. Windows of k consecutive tokens
// are gathered per k without repeats: the best value of an entry is the least over windows, so each
// distinct window needs measuring once.
class TextIndex {
public:
    explicit TextIndex(const QString& text)
    {
        const QStringList written = tokens(text);
        sequence_.reserve(size_t(written.size()));
        for (const QString& token : written)
            sequence_.push_back(tokenId(token));
    }

    int tokenCount() const { return int(sequence_.size()); }

    // Id of a token normalised (NFC, lower case), equal for canonically equivalent forms.
    int tokenId(const QString& written)
    {
        const QString key = Characters::nfc(Characters::lowercased(Characters::nfc(written)));
        const int id = ids_.id(key);
        if (id < int(normalised_.size()))
            return id;
        Token token{key, characters_.ids(key), true};
        // A space next to the token stays a character of its own unless the token begins with a
        // mark that attaches to what precedes it, or ends with a prefix that attaches to what follows.
        const char32_t first = Characters::firstCodePoint(key);
        qsizetype units = 0;
        const char32_t last = key.isEmpty() ? 0 : Characters::codePointBefore(key, key.size(), units);
        token.separable = !attachesBackward(first) && !attachesForward(last);
        normalised_.push_back(std::move(token));
        return id;
    }

    // The characters of the tokens joined with single spaces.
    std::vector<int> phrase(std::span<const int> tokenIds)
    {
        bool separable = true;
        for (int id : tokenIds)
            separable = separable && normalised_[size_t(id)].separable;
        if (!separable) {
            QString joined;
            for (size_t t = 0; t < tokenIds.size(); ++t) {
                if (t > 0)
                    joined += u' ';
                joined += normalised_[size_t(tokenIds[t])].text;
            }
            return characters_.ids(joined);
        }
        std::vector<int> out;
        for (size_t t = 0; t < tokenIds.size(); ++t) {
            if (t > 0)
                out.push_back(' ');
            const std::vector<int>& c = normalised_[size_t(tokenIds[t])].characters;
            out.insert(out.end(), c.begin(), c.end());
        }
        return out;
    }

    struct Window {
        std::vector<int> phrase;
        quint64 signature;
    };
    struct Windows {
        QSet<QList<int>> exact;
        QHash<int, std::vector<Window>> byLength; // phrase length -> windows
    };

    const Windows& windows(int k)
    {
        auto found = windows_.find(k);
        if (found != windows_.end())
            return found->second;
        Windows& w = windows_[k];
        for (int start = 0; start + k <= tokenCount(); ++start) {
            const std::span<const int> ids(sequence_.data() + start, size_t(k));
            QList<int> key(ids.begin(), ids.end());
            if (w.exact.contains(key))
                continue;
            w.exact.insert(key);
            Window window{phrase(ids), 0};
            window.signature = signature(window.phrase);
            w.byLength[int(window.phrase.size())].push_back(std::move(window));
        }
        return w;
    }

private:
    std::vector<int> sequence_;
    TextIds ids_;
    struct Token {
        QString text;
        std::vector<int> characters;
        bool separable;
    };
    std::vector<Token> normalised_;
    CharacterIds characters_;
    std::map<int, Windows> windows_; // references stay valid as k grow
};

struct Candidate {
    int rank;
    int index;
    QString entry;
};

} // namespace

bool isValidEntry(const QString& word) { return isValidTrimmed(Characters::trimmed(word)); }

QStringList tokens(const QString& text)
{
    const QList<QStringView> characters = Characters::split(text);
    QStringList out;
    QString current;
    for (qsizetype i = 0; i < characters.size(); ++i) {
        const QStringView c = characters[i];
        if (isWordCharacter(c)) {
            current += c;
            continue;
        }
        if (isJoiner(c) && !current.isEmpty() && i + 1 < characters.size() && isWordCharacter(characters[i + 1])) {
            current += c;
            continue;
        }
        if (!current.isEmpty()) {
            out.append(current);
            current.clear();
        }
    }
    if (!current.isEmpty())
        out.append(current);
    return out;
}

int damerau(const QString& a, const QString& b, int cap)
{
    CharacterIds ids;
    const std::vector<int> x = ids.ids(a);
    const std::vector<int> y = ids.ids(b);
    return Distance()(x, y, cap);
}

QStringList select(const QStringList& entries, const QString& text, int limit)
{
    if (limit <= 0 || entries.isEmpty())
        return {};
    TextIndex index(text);
    if (index.tokenCount() == 0)
        return {};
    Distance distance;
    QSet<QString> seen;
    std::vector<Candidate> candidates;
    for (int position = 0; position < entries.size(); ++position) {
        QString entry = Characters::trimmed(entries[position]);
        if (!isValidTrimmed(entry))
            continue;
        const QString key = Characters::nfc(entry);
        if (seen.contains(key))
            continue;
        seen.insert(key);

        const QStringList entryTokens = tokens(entry);
        if (entryTokens.isEmpty() || entryTokens.size() > index.tokenCount())
            continue;
        QList<int> ids;
        ids.reserve(entryTokens.size());
        for (const QString& token : entryTokens)
            ids.append(index.tokenId(token));
        const int k = int(ids.size());
        const TextIndex::Windows& windows = index.windows(k);

        int best = INT_MAX;
        if (windows.exact.contains(ids)) {
            best = 0;
        } else {
            const std::vector<int> phrase = index.phrase(std::span<const int>(ids.constData(), size_t(k)));
            const int length = int(phrase.size());
            const int cap = capFor(length);
            const quint64 phraseSignature = signature(phrase);
            if (length >= 4) {
                // Windows whose length differs by more than the cap are cap + 1 at once.
                for (int l = length - cap; l <= length + cap && best > 0; ++l) {
                    const auto group = windows.byLength.constFind(l);
                    if (group == windows.byLength.constEnd())
                        continue;
                    for (const TextIndex::Window& window : group.value()) {
                        if (surelyAbove(window.signature, phraseSignature, cap))
                            continue;
                        const int d = distance(window.phrase, phrase, cap, true);
                        if (d <= cap)
                            best = std::min(best, d);
                    }
                }
            }
        }
        if (best != INT_MAX)
            candidates.push_back({best, position, std::move(entry)});
    }
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& x, const Candidate& y) {
        return x.rank != y.rank ? x.rank < y.rank : x.index < y.index;
    });
    QStringList out;
    for (size_t i = 0; i < candidates.size() && i < size_t(limit); ++i)
        out.append(candidates[i].entry);
    return out;
}

} // namespace mendra::PersonalDictionary
