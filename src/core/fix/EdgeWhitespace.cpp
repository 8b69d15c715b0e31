#include "fix/EdgeWhitespace.h"

#include <QTextBoundaryFinder>

#include <unicode/uchar.h>

#include <vector>

namespace mendra::EdgeWhitespace {

namespace {

struct Cluster {
    qsizetype start;
    qsizetype end;
};

std::vector<Cluster> graphemes(const QString& text)
{
    std::vector<Cluster> clusters;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    for (qsizetype next = finder.toNextBoundary(); next != -1; next = finder.toNextBoundary()) {
        if (next > start)
            clusters.push_back({start, next});
        start = next;
    }
    return clusters;
}

// A user-perceived character is whitespace when its first code point has the Unicode White_Space property:
// "\r\n" is one whitespace character, and a space carrying a combining mark stays whole in the edge it belongs to.
bool isWhitespace(const QString& text, Cluster c)
{
    char32_t cp = text.at(c.start).unicode();
    if (QChar::isHighSurrogate(cp) && c.start + 1 < c.end && text.at(c.start + 1).isLowSurrogate())
        cp = QChar::surrogateToUcs4(text.at(c.start), text.at(c.start + 1));
    return u_isUWhiteSpace(UChar32(cp));
}

} // namespace

QString keep(const QString& original, const QString& fixed)
{
    const std::vector<Cluster> clusters = graphemes(original);
    size_t first = 0;
    while (first < clusters.size() && isWhitespace(original, clusters[first]))
        ++first;
    if (first == clusters.size())
        return fixed;
    size_t last = clusters.size();
    while (last > first && isWhitespace(original, clusters[last - 1]))
        --last;

    const QString leading = original.left(clusters[first].start);
    const QString trailing = original.mid(clusters[last - 1].end);
    // QString::trimmed strips the Unicode separators, tab, U+000A to U+000D and U+0085: whitespace and newlines.
    return leading + fixed.trimmed() + trailing;
}

} // namespace mendra::EdgeWhitespace
