/*
 * Splits both texts into tokens, numbers them through one shared TextIds so that equal words get
 * equal ids, and subtracts the length of their longest common subsequence from the fixed text's
 * word count.
 */
#include "words/TextDiff.h"

#include "words/Characters.h"
#include "words/SuffixLcs.h"
#include "words/WordChanges.h"

#include <algorithm>
#include <vector>

namespace mendra::TextDiff {

QStringList words(const QString& text)
{
    QStringList out;
    for (const WordChanges::Token& t : WordChanges::tokens(text))
        out.append(t.text);
    return out;
}

int changedWordCount(const QString& before, const QString& fixed)
{
    if (Characters::equal(before, fixed))
        return 0;
    const QStringList wa = words(before);
    const QStringList wb = words(fixed);
    // Multiplied as qint64, since an int product could overflow. 3000 words against 2000 make
    // 6,000,000 cells, so the answer is 1000.
    if (qint64(wa.size()) * qint64(wb.size()) > maxCells)
        return std::max<int>(1, int(std::abs(wa.size() - wb.size())));

    TextIds ids;
    std::vector<int> x, y;
    for (const QString& w : wa)
        x.push_back(ids.id(w));
    for (const QString& w : wb)
        y.push_back(ids.id(w));
    // "a b c" turned into "a x c" gives 3 - 2 = 1; a pure deletion gives 0, raised to 1.
    return std::max(1, int(y.size()) - SuffixLcs(x, y, ids.size()).length(0, 0));
}

} // namespace mendra::TextDiff
