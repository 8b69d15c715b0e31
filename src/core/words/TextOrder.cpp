/*
 * Orders texts by the code points of their NFC forms: compare normalises both sides on every call,
 * while sorted normalises each text once and compares the stored keys.
 */
#include "words/TextOrder.h"

#include "words/Characters.h"

#include <unicode/ustring.h>

#include <algorithm>
#include <vector>

namespace mendra::TextOrder {

int compareNormalised(QStringView a, QStringView b)
{
    // The final true asks ICU for code-point order: U+1F600 then follows U+FFFD, though its first
    // unit, 0xD83D, is smaller.
    return u_strCompare(reinterpret_cast<const UChar*>(a.utf16()), int32_t(a.size()),
                        reinterpret_cast<const UChar*>(b.utf16()), int32_t(b.size()), true);
}

int compare(QStringView a, QStringView b)
{
    return compareNormalised(Characters::nfc(a), Characters::nfc(b));
}

QStringList sorted(QStringList texts)
{
    std::vector<std::pair<QString, QString>> keyed; // (NFC, as given)
    keyed.reserve(size_t(texts.size()));
    // std::move is only a cast here, so the NFC is computed before the pair takes the text.
    for (QString& t : texts)
        keyed.emplace_back(Characters::nfc(QStringView(t)), std::move(t));
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& x, const auto& y) { return compareNormalised(x.first, y.first) < 0; });
    QStringList out;
    out.reserve(qsizetype(keyed.size()));
    for (auto& [key, text] : keyed)
        out.append(std::move(text));
    return out;
}

} // namespace mendra::TextOrder
