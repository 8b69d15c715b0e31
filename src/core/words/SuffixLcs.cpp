/*
 * Answers the longest-common-subsequence length of the suffixes x[i...] and y[j...] from tables
 * built once. The constructor reads both sequences from their ends and keeps one bit row per
 * suffix length of x; length() then only counts clear bits in a row's prefix. Symbols must lie in
 * [0, alphabet), since they index a table directly.
 */
#include "words/SuffixLcs.h"

#include <algorithm>
#include <bit>

namespace mendra {

SuffixLcs::SuffixLcs(const std::vector<int>& x, const std::vector<int>& y, int alphabet)
    : n_(x.size()), m_(y.size()), words_((y.size() + 63) / 64)
{
    // One match mask per symbol that occurs in y, over y read from its end; other symbols match nothing.
    std::vector<int> slot(size_t(std::max(alphabet, 0)), -1);
    std::vector<std::uint64_t> masks;
    for (size_t k = 0; k < m_; ++k) {
        int& s = slot[size_t(y[m_ - 1 - k])];
        if (s < 0) {
            s = int(masks.size() / std::max<size_t>(words_, 1));
            masks.resize(masks.size() + words_, 0);
        }
        masks[size_t(s) * words_ + k / 64] |= std::uint64_t(1) << (k % 64);
    }
    const std::vector<std::uint64_t> none(words_, 0);

    // Row 0 is the empty suffix of x: no clear bit, so length 0 against everything.
    rows_.assign((n_ + 1) * words_, ~std::uint64_t(0));
    for (size_t r = 1; r <= n_ && words_ > 0; ++r) {
        const int symbol = x[n_ - r];
        const std::uint64_t* m = slot[size_t(symbol)] < 0 ? none.data() : &masks[size_t(slot[size_t(symbol)]) * words_];
        const std::uint64_t* v = &rows_[(r - 1) * words_];
        std::uint64_t* out = &rows_[r * words_];
        std::uint64_t carry = 0;
        for (size_t k = 0; k < words_; ++k) {
            // For x = {1}, y = {2, 1} the mask is bit 0: all ones plus 1 wraps to 0 and carries
            // into the next word, then v & ~m restores every bit but bit 0, giving length 1.
            const std::uint64_t sum = v[k] + (v[k] & m[k]);
            const std::uint64_t total = sum + carry;
            carry = std::uint64_t(sum < v[k]) | std::uint64_t(total < sum);
            out[k] = total | (v[k] & ~m[k]);
        }
    }

    clearBefore_.assign((n_ + 1) * (words_ + 1), 0);
    for (size_t r = 0; r <= n_; ++r) {
        std::uint32_t clear = 0;
        for (size_t k = 0; k < words_; ++k) {
            clearBefore_[r * (words_ + 1) + k] = clear;
            clear += std::uint32_t(std::popcount(~rows_[r * words_ + k]));
        }
        clearBefore_[r * (words_ + 1) + words_] = clear;
    }
}

int SuffixLcs::length(size_t i, size_t j) const
{
    const size_t r = n_ - i;
    const size_t bits = m_ - j; // the suffix y[j...] is the first `bits` positions of y read from its end
    const size_t q = bits / 64, rest = bits % 64;
    std::uint32_t clear = clearBefore_[r * (words_ + 1) + q];
    // When bits is a multiple of 64, q can equal words_, one past the row's last word, so the row
    // is read only for a remainder.
    if (rest)
        clear += std::uint32_t(std::popcount(~rows_[r * words_ + q] & ((std::uint64_t(1) << rest) - 1)));
    return int(clear);
}

} // namespace mendra
