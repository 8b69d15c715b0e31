#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace mendra {

// The longest common subsequences of every pair of suffixes of two sequences of small integers (ids below
// `alphabet`), found 64 positions of the second sequence at a time (the bit-parallel rows of Allison and Dix):
// the same numbers as the quadratic table, in a sixty-fourth of its time and memory.
class SuffixLcs {
public:
    SuffixLcs(const std::vector<int>& x, const std::vector<int>& y, int alphabet);

    // The length of a longest common subsequence of x[i...] and y[j...]; i <= x.size(), j <= y.size().
    int length(size_t i, size_t j) const;

private:
    size_t n_;
    size_t m_;
    size_t words_;
    // Row r: after the last r symbols of x, bit k is clear where the LCS with the last k + 1 symbols of y grows.
    std::vector<std::uint64_t> rows_;
    // Per row, the clear bits in the words before each word (words_ + 1 entries a row).
    std::vector<std::uint32_t> clearBefore_;
};

} // namespace mendra
