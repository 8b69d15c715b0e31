#include "words/TypoMarks.h"

#include <QSet>

#include <unicode/uregex.h>

#include <algorithm>

namespace mendra::TypoMarks {
namespace {

// The word as a pattern that matches it literally: every ASCII character that is not a letter or a
// digit is quoted; other characters are never pattern syntax.
QString literal(const QString& word)
{
    QString out;
    out.reserve(word.size() * 2);
    for (QChar c : word) {
        const char16_t u = c.unicode();
        const bool asciiAlnum = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
        if (u < 0x80 && !asciiAlnum)
            out += u'\\';
        out += c;
    }
    return out;
}

void collect(const QString& word, const QString& text, QList<TextSpan>& out)
{
    const QString pattern = u"(?<![\\p{L}\\p{N}'])"_qs + literal(word) + u"(?![\\p{L}\\p{N}'])"_qs;
    UErrorCode status = U_ZERO_ERROR;
    UParseError where;
    URegularExpression* re = uregex_open(reinterpret_cast<const UChar*>(pattern.utf16()), int32_t(pattern.size()), 0,
                                         &where, &status);
    if (U_FAILURE(status)) {
        if (re)
            uregex_close(re);
        return; // a word that makes no pattern is skipped
    }
    uregex_setText(re, reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()), &status);
    while (U_SUCCESS(status) && uregex_findNext(re, &status)) {
        const int32_t start = uregex_start(re, 0, &status);
        const int32_t end = uregex_end(re, 0, &status);
        if (U_FAILURE(status))
            break;
        out.append(TextSpan{start, end - start});
    }
    uregex_close(re);
}

} // namespace

QList<TextSpan> ranges(const QStringList& words, const QString& text)
{
    QList<TextSpan> out;
    QSet<QString> taken;
    for (const QString& word : words) {
        if (word.isEmpty() || taken.contains(word))
            continue;
        taken.insert(word);
        collect(word, text, out);
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const TextSpan& a, const TextSpan& b) { return a.location < b.location; });
    return out;
}

} // namespace mendra::TypoMarks
