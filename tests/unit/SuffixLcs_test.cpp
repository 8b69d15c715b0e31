#include "words/SuffixLcs.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace mendra {
namespace {

TEST(SuffixLcs, EveryEntryMatchesTheQuadraticTable)
{
    // Lengths around multiples of 64 and small alphabets, so that carries cross words and ties abound; symbols
    // that occur only in x match nothing.
    QRandomGenerator random(7);
    for (const size_t n : {0, 1, 2, 63, 64, 65, 128, 129, 200}) {
        for (const size_t m : {size_t(0), size_t(1), n, n + 1, size_t(64), size_t(191)}) {
            for (const int alphabet : {1, 3, 40}) {
                std::vector<int> x(n), y(m);
                for (int& s : x)
                    s = int(random.bounded(alphabet + 2)); // two symbols y never has
                for (int& s : y)
                    s = int(random.bounded(alphabet));
                std::vector<std::vector<int>> L(n + 1, std::vector<int>(m + 1, 0));
                for (size_t i = n; i-- > 0;)
                    for (size_t j = m; j-- > 0;)
                        L[i][j] = x[i] == y[j] ? L[i + 1][j + 1] + 1 : std::max(L[i + 1][j], L[i][j + 1]);

                const SuffixLcs lcs(x, y, alphabet + 2);
                SCOPED_TRACE(testing::Message() << n << "x" << m << " over " << alphabet);
                int wrong = 0;
                for (size_t i = 0; i <= n; ++i)
                    for (size_t j = 0; j <= m; ++j)
                        wrong += lcs.length(i, j) != L[i][j];
                EXPECT_EQ(wrong, 0);
            }
        }
    }
}

} // namespace
} // namespace mendra
