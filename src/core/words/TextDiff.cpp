#include "words/TextDiff.h"

#include "words/Characters.h"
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
    if (qint64(wa.size()) * qint64(wb.size()) > maxCells)
        return std::max<int>(1, int(std::abs(wa.size() - wb.size())));

    TextIds ids;
    std::vector<int> x, y;
    for (const QString& w : wa)
        x.push_back(ids.id(w));
    for (const QString& w : wb)
        y.push_back(ids.id(w));
    std::vector<int> previous(y.size() + 1, 0), current(y.size() + 1, 0);
    for (size_t i = 1; i <= x.size(); ++i) {
        for (size_t j = 1; j <= y.size(); ++j)
            current[j] = x[i - 1] == y[j - 1] ? previous[j - 1] + 1 : std::max(previous[j], current[j - 1]);
        std::swap(previous, current);
    }
    return std::max(1, int(y.size()) - previous[y.size()]);
}

} // namespace mendra::TextDiff
