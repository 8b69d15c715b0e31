/*
 * Finds a shortest edit script with Myers' greedy search and turns it into changed regions. hunks
 * trims the common prefix and suffix, runs matches on the middle and makes a hunk of each gap
 * between kept pairs. matches saves the diagonals of each round so that backtrack can walk the
 * path from the end to the start.
 */
#include "words/CharDiff.h"

#include "words/Characters.h"

#include <algorithm>

namespace mendra::CharDiff {
namespace {

// Backtracks through the saved rounds from (n, m). Round d keeps V[-d-1 ..= d+1], the only
// diagonals that round's backtracking reads, starting at rounds[d].
std::vector<Match> backtrack(qint64 n, qint64 m, qint64 lastRound, const std::vector<qint64>& saved,
                             const std::vector<size_t>& rounds)
{
    std::vector<Match> out;
    qint64 x = n;
    qint64 y = m;
    for (qint64 d = lastRound; d >= 0; --d) {
        const qint64* v = saved.data() + rounds[size_t(d)] + (d + 1); // v[k] for k in -d-1 ..= d+1
        const qint64 k = x - y;
        qint64 prevX = 0;
        qint64 prevY = 0;
        if (d > 0) {
            // This must make the same choice as the forward search, ties included, or the walk
            // would leave the path that search took.
            const bool down = k == -d || (k != d && v[k - 1] < v[k + 1]);
            const qint64 prevK = down ? k + 1 : k - 1;
            prevX = v[prevK];
            prevY = prevX - prevK;
        }
        // Diagonal steps are kept characters. The single step left when the loop stops is the
        // insertion or deletion of round d.
        while (x > prevX && y > prevY) {
            out.emplace_back(x - 1, y - 1);
            --x;
            --y;
        }
        x = prevX;
        y = prevY;
    }
    std::reverse(out.begin(), out.end());
    return out;
}

} // namespace

std::optional<std::vector<Match>> matches(std::span<const int> a, std::span<const int> b)
{
    const qint64 n = qint64(a.size());
    const qint64 m = qint64(b.size());
    const qint64 max = std::min(n + m, maxSteps);
    // The zero at v[1] starts round 0 at x = 0, and the spare slot at each end lets the outermost
    // diagonals read a neighbour.
    std::vector<qint64> store(size_t(2 * max + 3), 0);
    qint64* v = store.data() + (max + 1); // v[k] for k in -(max+1) ..= max+1

    std::vector<qint64> saved;
    std::vector<size_t> rounds;
    // Round d saves 2d + 3 values, so all rounds together need (max + 2)² - 1.
    saved.reserve(size_t((max + 2) * (max + 2)));
    rounds.reserve(size_t(max + 1));

    for (qint64 d = 0; d <= max; ++d) {
        rounds.push_back(saved.size());
        saved.insert(saved.end(), v - d - 1, v + d + 2);
        for (qint64 k = -d; k <= d; k += 2) {
            // On equal values the deletion (a step right) wins.
            qint64 x = (k == -d || (k != d && v[k - 1] < v[k + 1])) ? v[k + 1] : v[k - 1] + 1;
            qint64 y = x - k;
            while (x < n && y < m && a[size_t(x)] == b[size_t(y)]) {
                ++x;
                ++y;
            }
            v[k] = x;
            if (x >= n && y >= m)
                return backtrack(n, m, d, saved, rounds);
        }
    }
    return std::nullopt;
}

QList<Hunk> hunks(std::span<const int> a, std::span<const int> b, bool* gaveUp)
{
    if (gaveUp)
        *gaveUp = false;
    const qint64 n = qint64(a.size());
    const qint64 m = qint64(b.size());
    qint64 p = 0;
    while (p < n && p < m && a[size_t(p)] == b[size_t(p)])
        ++p;
    qint64 s = 0;
    // Stopping at the prefix keeps the two from overlapping: for "aa" and "aaa" p is 2 and s stays
    // 0, which leaves one inserted character at 2.
    while (s < n - p && s < m - p && a[size_t(n - 1 - s)] == b[size_t(m - 1 - s)])
        ++s;
    if (p == n - s && p == m - s)
        return {};

    const auto found = matches(a.subspan(size_t(p), size_t(n - s - p)), b.subspan(size_t(p), size_t(m - s - p)));
    if (!found) {
        if (gaveUp)
            *gaveUp = true;
        return {Hunk{{p, n - s}, {p, m - s}}};
    }

    QList<Hunk> out;
    qint64 prevX = -1;
    qint64 prevY = -1;
    auto visit = [&](qint64 x, qint64 y) {
        // A gap on either side makes a hunk, shifted by p back to whole-text positions. For "abcd"
        // and "xbyd" the pair (1, 1) closes the hunk [0, 1) and the final visit closes [2, 3).
        if (x > prevX + 1 || y > prevY + 1)
            out.append(Hunk{{p + prevX + 1, p + x}, {p + prevY + 1, p + y}});
        prevX = x;
        prevY = y;
    };
    for (const auto& [x, y] : *found)
        visit(x, y);
    // The end of the middle acts as one more match, so a change after the last kept pair is
    // reported too.
    visit(n - s - p, m - s - p);
    return out;
}

QList<Hunk> hunks(const QList<QStringView>& a, const QList<QStringView>& b)
{
    CharacterIds interner;
    // One interner serves both texts, because its cluster ids mean nothing to another instance.
    return hunks(interner.ids(a), interner.ids(b));
}

} // namespace mendra::CharDiff
