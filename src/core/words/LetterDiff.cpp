/*
 * Turns two words into a keep, remove and add script. The letters become ids, a table of common
 * subsequence lengths is filled from the ends of the words, and a walk from their starts then
 * reads it to choose each step. Dropping one kind of step from the script gives either word back.
 */
#include "words/LetterDiff.h"

#include "words/Characters.h"

#include <algorithm>
#include <array>

namespace mendra::LetterDiff {
namespace {

QString joined(const QList<Op>& ops, Kind skipped)
{
    QString out;
    for (const Op& op : ops)
        if (op.kind != skipped)
            out.append(op.letter);
    return out;
}

} // namespace

std::optional<QList<Op>> ops(const QString& from, const QString& to)
{
    const QList<QStringView> a = Characters::split(from);
    const QList<QStringView> b = Characters::split(to);
    const qsizetype n = a.size();
    const qsizetype m = b.size();
    if (n == 0 || m == 0 || n > maxLetters || m > maxLetters)
        return std::nullopt;

    CharacterIds ids;
    std::array<int, maxLetters> ia{};
    std::array<int, maxLetters> ib{};
    for (qsizetype i = 0; i < n; ++i)
        ia[size_t(i)] = ids.id(a[i]);
    for (qsizetype j = 0; j < m; ++j)
        ib[size_t(j)] = ids.id(b[j]);

    // lcs[i][j]: longest common subsequence of a[i...] and b[j...].
    std::array<std::array<int, maxLetters + 1>, maxLetters + 1> lcs{};
    // Runs backwards because each cell reads its neighbours at i + 1 and j + 1; the extra zero row
    // and column stand for a word used up.
    for (qsizetype i = n - 1; i >= 0; --i)
        for (qsizetype j = m - 1; j >= 0; --j)
            lcs[i][j] = ia[size_t(i)] == ib[size_t(j)] ? lcs[i + 1][j + 1] + 1 : std::max(lcs[i + 1][j], lcs[i][j + 1]);
    // Doubling avoids rounding the half: for a shorter word of 5 letters, 2 shared are too few and
    // 3 are enough.
    if (2 * qsizetype(lcs[0][0]) < std::min(n, m))
        return std::nullopt;

    QList<Op> out;
    out.reserve(n + m);
    qsizetype i = 0;
    qsizetype j = 0;
    // From "cat" to "cut": keep c, remove a on the tie, add u, keep t.
    while (i < n || j < m) {
        if (i < n && j < m && ia[size_t(i)] == ib[size_t(j)]) {
            out.append({a[i].toString(), Kind::keep});
            ++i;
            ++j;
        } else if (i < n && (j == m || lcs[i + 1][j] >= lcs[i][j + 1])) {
            // On a tie the old letter goes before the new one comes.
            out.append({a[i].toString(), Kind::remove});
            ++i;
        } else {
            out.append({b[j].toString(), Kind::add});
            ++j;
        }
    }
    return out;
}

QString before(const QList<Op>& ops) { return joined(ops, Kind::add); }
QString after(const QList<Op>& ops) { return joined(ops, Kind::remove); }

} // namespace mendra::LetterDiff
