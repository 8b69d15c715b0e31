/*
 * Predicts the box's text after a paste and compares it with what the box shows. exact()
 * normalises all four texts the same way, finds the single place of the original, splices the fix
 * in there and compares the result with the text after.
 */
#include "capture/PasteVerify.h"

#include "words/Characters.h"

#include <algorithm>
#include <vector>

namespace mendra::PasteVerify {
namespace {

bool isDropped(char32_t c)
{
    return c == 0xFFFC || (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

} // namespace

const QRegularExpression& emoji()
{
    static const QRegularExpression pattern = [] {
        QRegularExpression p(QStringLiteral(":[a-z0-9_+'-]+:"));
        if (!p.isValid())
            qFatal("emoji pattern does not compile");
        return p;
    }();
    return pattern;
}

QString normalise(const QString& text)
{
    // Codes go before line breaks: dropping the break in ":smi\nle:" first would join it into a
    // code and remove real text.
    QString withoutCodes = text;
    withoutCodes.remove(emoji());
    QString out;
    out.reserve(withoutCodes.size());
    for (qsizetype i = 0; i < withoutCodes.size();) {
        qsizetype units = 0;
        const char32_t c = Characters::codePointAt(withoutCodes, i, units);
        if (!isDropped(c))
            out.append(QStringView(withoutCodes).sliced(i, units));
        i += units;
    }
    return out;
}

bool exact(const QString& before, const QString& original, const QString& fixed, const QString& after)
{
    const QString b = normalise(before);
    const QString o = normalise(original);
    // An empty needle would match at the very start, so it is refused before the search.
    if (o.isEmpty())
        return false;

    // Searched character by character, each compared canonically, so a hit never splits a character.
    CharacterIds ids;
    // One `ids` serves both texts, so equal characters get comparable numbers; `starts` leads from
    // a character's index back to its UTF-16 offset.
    std::vector<qsizetype> starts;
    const std::vector<int> haystack = ids.ids(b, &starts);
    const std::vector<int> needle = ids.ids(o);
    const auto first = std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end());
    if (first == haystack.end())
        return false;
    // Searching on from first + 1, not past the match, also finds overlaps: "aa" in "aaa" hits at
    // 0 and 1.
    if (std::search(first + 1, haystack.end(), needle.begin(), needle.end()) != haystack.end())
        return false;

    const size_t at = size_t(first - haystack.begin());
    const qsizetype from = starts[at];
    // For "say teh cat" and "teh", from is 4 and to is 7. A match at the end of the text indexes
    // one past its last character, so `starts` needs a closing entry.
    const qsizetype to = starts[at + needle.size()];
    const QString replaced = b.left(from) + normalise(fixed) + b.mid(to);
    return Characters::equal(replaced, normalise(after));
}

} // namespace mendra::PasteVerify
