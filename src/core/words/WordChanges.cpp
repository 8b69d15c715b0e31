/*
 * Finds the words that differ between two texts. Each text is cut into whitespace-separated
 * tokens, which become integer ids for the suffix table; a walk over both id lists then collects
 * unmatched tokens until the next match and pairs them off as edits. Equality and hashing of the
 * results both go by canonical equivalence, which the removal of duplicates in between relies on.
 */
#include "words/WordChanges.h"

#include "words/Characters.h"
#include "words/SuffixLcs.h"

#include <QSet>

#include <vector>

namespace mendra {

bool operator==(const WordChange& a, const WordChange& b)
{
    return Characters::equal(a.original, b.original) && Characters::equal(a.fixed, b.fixed);
}

size_t qHash(const WordChange& change, size_t seed)
{
    // Equal changes must hash alike, so the NFC forms are hashed: "é" as one code point and as "e"
    // with a combining accent give the same value.
    return qHashMulti(seed, Characters::nfc(change.original), Characters::nfc(change.fixed));
}

size_t qHash(const WordEdit& edit, size_t seed)
{
    return qHashMulti(seed, Characters::nfc(edit.change.original), Characters::nfc(edit.change.fixed),
                      edit.at.location, edit.at.length);
}

namespace WordChanges {
namespace {

bool isStripped(char32_t c) { return c != U'@' && c != U'#' && Characters::isPunctuationOrSymbol(c); }

// Holds the unmatched tokens of both texts since the last match. It writes into the caller's list
// by reference, so that list must outlive it.
class Walk {
public:
    explicit Walk(QList<WordEdit>& out) : out_(out) {}

    void remove(const Token& t) { removed_.append(t); }
    void add(const Token& t) { added_.append(t); }

    // Pairs the pending tokens by position when as many were removed as added; a word split or
    // joined pairs nothing.
    void flush()
    {
        if (removed_.size() == added_.size()) {
            for (qsizetype k = 0; k < removed_.size(); ++k) {
                const auto [was, wasAt] = core(removed_[k].text);
                const auto [now, nowAt] = core(added_[k].text);
                Q_UNUSED(wasAt);
                // Tokens that differ only in their stripped ends, such as "cat" and "cat,", have
                // equal cores and give no edit.
                if (was.isEmpty() || now.isEmpty() || Characters::equal(was, now))
                    continue;
                // The place is the token's offset plus the core's offset in it: "(the" at 10 gives
                // location 11, length 3.
                out_.append(WordEdit{{was, now}, TextSpan{added_[k].at + nowAt, now.size()}});
            }
        }
        removed_.clear();
        added_.clear();
    }

private:
    QList<WordEdit>& out_;
    QList<Token> removed_;
    QList<Token> added_;
};

} // namespace

QList<Token> tokens(const QString& text)
{
    QList<Token> out;
    const std::vector<qsizetype> starts = Characters::boundaries(text);
    qsizetype tokenStart = -1;
    // Neighbouring boundaries enclose one character, so whitespace is judged by whole characters
    // and a token never ends inside one.
    for (size_t k = 0; k + 1 < starts.size(); ++k) {
        const QStringView c = QStringView(text).sliced(starts[k], starts[k + 1] - starts[k]);
        if (Characters::isWhitespace(c)) {
            if (tokenStart >= 0)
                out.append(Token{text.sliced(tokenStart, starts[k] - tokenStart), tokenStart});
            tokenStart = -1;
        } else if (tokenStart < 0) {
            tokenStart = starts[k];
        }
    }
    if (tokenStart >= 0)
        out.append(Token{text.sliced(tokenStart), tokenStart});
    return out;
}

std::pair<QString, qint64> core(const QString& token)
{
    const auto [begin, end] = Characters::inner(token, &isStripped);
    qsizetype units = 0;
    // One letter or mark anywhere is enough to keep the whole core; "42" has none and comes back
    // empty.
    for (qsizetype i = begin; i < end; i += units) {
        if (Characters::isLetterOrMark(Characters::codePointAt(token, i, units)))
            return {token.sliced(begin, end - begin), begin};
    }
    return {QString(), 0};
}

QList<WordEdit> edits(const QString& before, const QString& fixed)
{
    QList<WordEdit> out;
    if (Characters::equal(before, fixed))
        return out;
    const QList<Token> a = tokens(before);
    const QList<Token> b = tokens(fixed);
    if (qint64(a.size()) * qint64(b.size()) > maxCells)
        return out;

    TextIds words;
    std::vector<int> x, y;
    for (const Token& t : a)
        x.push_back(words.id(t.text));
    for (const Token& t : b)
        y.push_back(words.id(t.text));

    const size_t n = x.size(), m = y.size();
    const SuffixLcs L(x, y, words.size());

    Walk walk(out);
    size_t i = 0, j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && x[i] == y[j]) {
            walk.flush();
            ++i;
            ++j;
        } else if (i == n || (j < m && L.length(i, j + 1) >= L.length(i + 1, j))) {
            walk.add(b[qsizetype(j++)]); // on a tie the fixed text's token comes first
        } else {
            walk.remove(a[qsizetype(i++)]);
        }
    }
    // Differences after the last match are still pending here.
    walk.flush();
    return out;
}

QList<WordChange> between(const QString& before, const QString& fixed)
{
    QList<WordChange> out;
    QSet<WordChange> seen;
    for (const WordEdit& e : edits(before, fixed)) {
        if (seen.contains(e.change))
            continue;
        seen.insert(e.change);
        out.append(e.change);
    }
    return out;
}

} // namespace WordChanges
} // namespace mendra
