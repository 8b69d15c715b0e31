/*
 * Cuts UTF-16 text into grapheme clusters, classifies and normalises them through ICU, and numbers
 * them for comparison. boundaries is the base of split, count and CharacterIds::ids; nfc is the
 * base of equal and of both id classes, so canonically equivalent spellings compare alike. Plain
 * text takes shortcuts that avoid ICU. When ICU reports an error, the text functions return their
 * input or fall back to simple rules instead of passing the error on.
 */
#include "words/Characters.h"

#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>

#include <memory>

namespace mendra {
namespace {

// Below U+0300 every code unit is a code point of its own, already in NFC, and no cluster is
// longer than one unit except CR LF: such text needs no ICU call at all.
constexpr char16_t plainLimit = 0x300;

bool isPlain(QStringView s)
{
    for (QChar c : s)
        if (c.unicode() >= plainLimit)
            return false;
    return true;
}

// A run of code units that are all BMP code points of the grapheme break classes Other, Control,
// CR or LF breaks between every two of them but CR LF: no rule joins such code points.
bool breaksEverywhere(QStringView s)
{
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if (u < plainLimit)
            continue;
        // One half of a pair does not tell the break class of the whole code point, so such text
        // goes to the break iterator.
        if (QChar::isSurrogate(u))
            return false;
        switch (u_getIntPropertyValue(UChar32(u), UCHAR_GRAPHEME_CLUSTER_BREAK)) {
        case U_GCB_OTHER:
        case U_GCB_CONTROL:
        case U_GCB_CR:
        case U_GCB_LF:
            continue;
        // The remaining classes can join a neighbour: U+0301 is Extend, so "e" followed by it is
        // one character and needs the full rules.
        default:
            return false;
        }
    }
    return true;
}

const UChar* icuChars(QStringView s) { return reinterpret_cast<const UChar*>(s.utf16()); }

// Held in thread-local storage by characterBreaker, so the iterator is closed when its thread
// ends.
struct BreakIteratorHolder {
    UBreakIterator* iterator = nullptr;
    ~BreakIteratorHolder()
    {
        if (iterator)
            ubrk_close(iterator);
    }
};

// Opening a break iterator loads its rules; keep one per thread and only reset its text.
UBreakIterator* characterBreaker()
{
    thread_local BreakIteratorHolder holder;
    if (!holder.iterator) {
        UErrorCode status = U_ZERO_ERROR;
        holder.iterator = ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status);
        // A null holder makes the next call try again, and boundaries falls back to code points
        // meanwhile.
        if (U_FAILURE(status))
            holder.iterator = nullptr;
    }
    return holder.iterator;
}

// The instance belongs to ICU and must not be closed. On null, isNfc answers true and nfc returns
// its input.
const UNormalizer2* nfcNormalizer()
{
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* n = unorm2_getNFCInstance(&status);
    return U_SUCCESS(status) ? n : nullptr;
}

// The macro yields a single bit for the code point's category, so one AND tests a whole set of
// categories.
bool hasGeneralCategory(char32_t c, uint32_t mask) { return (U_GET_GC_MASK(UChar32(c)) & mask) != 0; }

// One code point when `s` holds exactly one (a lone surrogate counts as one).
bool singleCodePoint(QStringView s, char32_t& out)
{
    if (s.size() == 1) {
        out = s[0].unicode();
        return true;
    }
    if (s.size() == 2 && s[0].isHighSurrogate() && s[1].isLowSurrogate()) {
        out = QChar::surrogateToUcs4(s[0], s[1]);
        return true;
    }
    // out keeps its old value here, so callers may read it only after a true result.
    return false;
}

using CaseMapping = int32_t (*)(UChar*, int32_t, const UChar*, int32_t, const char*, UErrorCode*);

// Runs an ICU case mapping into a buffer with 8 spare units, since full mappings can lengthen text
// ("ß" becomes "SS"). If that is too small, ICU reports the length it needs and the second attempt
// uses it. Any other failure returns the text unmapped.
QString mapCase(QStringView s, CaseMapping mapping)
{
    if (s.isEmpty())
        return {};
    QString out(s.size() + 8, Qt::Uninitialized);
    for (int attempt = 0; attempt < 2; ++attempt) {
        UErrorCode status = U_ZERO_ERROR;
        // "" is the root locale: the default, locale-independent mappings.
        const int32_t n = mapping(reinterpret_cast<UChar*>(out.data()), int32_t(out.size()), icuChars(s),
                                  int32_t(s.size()), "", &status);
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            out.resize(n);
            continue;
        }
        // A result that exactly fills the buffer sets only a warning about the missing terminator,
        // which U_FAILURE does not count.
        if (U_FAILURE(status))
            return s.toString();
        out.resize(n);
        return out;
    }
    return s.toString();
}

} // namespace

namespace Characters {

bool isAlphabetic(char32_t c) { return u_hasBinaryProperty(UChar32(c), UCHAR_ALPHABETIC); }
bool isWhiteSpace(char32_t c) { return u_hasBinaryProperty(UChar32(c), UCHAR_WHITE_SPACE); }
bool hasNumericType(char32_t c) { return u_getIntPropertyValue(UChar32(c), UCHAR_NUMERIC_TYPE) != U_NT_NONE; }
bool isLetterOrMark(char32_t c) { return hasGeneralCategory(c, U_GC_L_MASK | U_GC_M_MASK); }
bool isAlphanumeric(char32_t c) { return hasGeneralCategory(c, U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK); }
bool isPunctuationOrSymbol(char32_t c) { return hasGeneralCategory(c, U_GC_P_MASK | U_GC_S_MASK); }
bool isTrimmable(char32_t c)
{
    // The listed control characters have category Cc, so the Z mask alone would miss them.
    return (c >= 0x9 && c <= 0xD) || c == 0x85 || hasGeneralCategory(c, U_GC_Z_MASK);
}

// Needs 0 <= i < s.size(). An index on the second half of a pair yields that low surrogate alone.
char32_t codePointAt(QStringView s, qsizetype i, qsizetype& units)
{
    const QChar c = s[i];
    if (c.isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
        units = 2;
        return QChar::surrogateToUcs4(c, s[i + 1]);
    }
    units = 1;
    return c.unicode();
}

// Needs 1 <= end <= s.size(), since the unit before end is read unconditionally.
char32_t codePointBefore(QStringView s, qsizetype end, qsizetype& units)
{
    const QChar c = s[end - 1];
    if (c.isLowSurrogate() && end >= 2 && s[end - 2].isHighSurrogate()) {
        units = 2;
        return QChar::surrogateToUcs4(s[end - 2], c);
    }
    units = 1;
    return c.unicode();
}

// strip's code point is read first, which sets units for the step in the loop body. If everything
// is stripped, the first loop ends at s.size() and the range is empty there, not at 0.
std::pair<qsizetype, qsizetype> inner(QStringView s, bool (*strip)(char32_t))
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    qsizetype units = 0;
    while (begin < end && strip(codePointAt(s, begin, units)))
        begin += units;
    while (end > begin && strip(codePointBefore(s, end, units)))
        end -= units;
    return {begin, end};
}

char32_t firstCodePoint(QStringView s)
{
    // The 0 returned here looks the same as a real U+0000, which is why the class tests below
    // check for emptiness themselves.
    if (s.isEmpty())
        return 0;
    qsizetype units = 0;
    return codePointAt(s, 0, units);
}

qsizetype codePointCount(QStringView s)
{
    qsizetype n = 0;
    for (qsizetype i = 0, units = 0; i < s.size(); i += units) {
        codePointAt(s, i, units);
        ++n;
    }
    return n;
}

bool isLetter(QStringView character) { return !character.isEmpty() && isAlphabetic(firstCodePoint(character)); }
bool isNumber(QStringView character) { return !character.isEmpty() && hasNumericType(firstCodePoint(character)); }
bool isWhitespace(QStringView character) { return !character.isEmpty() && isWhiteSpace(firstCodePoint(character)); }

bool isCased(QStringView character)
{
    if (character.isEmpty())
        return false;
    char32_t c = 0;
    if (singleCodePoint(character, c) && u_hasBinaryProperty(UChar32(c), UCHAR_CASED))
        return true;
    // Catches clusters of several code points: "e" with U+0301 changes when uppercased. Comparing
    // with equal keeps a mere difference in composition from counting as a case change.
    return !equal(uppercased(character), character) || !equal(lowercased(character), character);
}

bool isUppercase(QStringView character)
{
    char32_t c = 0;
    if (singleCodePoint(character, c) && u_hasBinaryProperty(UChar32(c), UCHAR_UPPERCASE))
        return true;
    // A caseless character such as "5" also equals its own uppercase form, so isCased has to rule
    // it out.
    return isCased(character) && equal(uppercased(character), character);
}

bool isLowercase(QStringView character)
{
    char32_t c = 0;
    if (singleCodePoint(character, c) && u_hasBinaryProperty(UChar32(c), UCHAR_LOWERCASE))
        return true;
    // A titlecase letter such as U+01C5 is cased but changes under both mappings, so it is neither
    // uppercase nor lowercase.
    return isCased(character) && equal(lowercased(character), character);
}

std::vector<qsizetype> boundaries(QStringView text)
{
    std::vector<qsizetype> out;
    out.reserve(size_t(text.size()) + 1);
    // The iterator is asked for only when some code unit might join its neighbour. An empty text
    // takes the simple path, which gives {0}.
    UBreakIterator* breaker = breaksEverywhere(text) ? nullptr : characterBreaker();
    if (breaker) {
        UErrorCode status = U_ZERO_ERROR;
        ubrk_setText(breaker, icuChars(text), int32_t(text.size()), &status);
        if (U_SUCCESS(status)) {
            // The iterator yields 0 first and the text length last, so the result has the same
            // form as that of the simple path.
            for (int32_t at = ubrk_first(breaker); at != UBRK_DONE; at = ubrk_next(breaker))
                out.push_back(at);
            // Static because the iterator outlives this call and keeps the pointer it is given.
            static const UChar none[1] = {0};
            ubrk_setText(breaker, none, 0, &status); // drop the pointer into `text`
            return out;
        }
    }
    // Simple text (or no ICU data): one code point per character but CR LF.
    qsizetype i = 0;
    while (i < text.size()) {
        out.push_back(i);
        // CR LF is one character: "a\r\nb" gives 0, 1, 3, 4.
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            i += 2;
            continue;
        }
        qsizetype units = 1;
        Characters::codePointAt(text, i, units);
        i += units;
    }
    out.push_back(text.size());
    return out;
}

QList<QStringView> split(QStringView text)
{
    const std::vector<qsizetype> starts = boundaries(text);
    QList<QStringView> out;
    // There is one offset more than there are characters, so {0} for an empty text gives an empty
    // list.
    out.reserve(qsizetype(starts.size()) - 1);
    for (size_t k = 0; k + 1 < starts.size(); ++k)
        out.append(text.sliced(starts[k], starts[k + 1] - starts[k]));
    return out;
}

qsizetype count(QStringView text) { return qsizetype(boundaries(text).size()) - 1; }

bool isNfc(QStringView s)
{
    if (isPlain(s))
        return true;
    const UNormalizer2* n = nfcNormalizer();
    if (!n)
        return true;
    UErrorCode status = U_ZERO_ERROR;
    const UBool yes = unorm2_isNormalized(n, icuChars(s), int32_t(s.size()), &status);
    // A failed check counts as normalised, so nfc on a QString then hands back its argument.
    return U_FAILURE(status) || yes;
}

QString nfc(QStringView s)
{
    const UNormalizer2* n = nfcNormalizer();
    if (!n || isPlain(s))
        return s.toString();
    UErrorCode status = U_ZERO_ERROR;
    const int32_t len = int32_t(s.size());
    const int32_t yes = unorm2_spanQuickCheckYes(n, icuChars(s), len, &status);
    if (U_FAILURE(status) || yes == len)
        return s.toString();
    // Keep the prefix that is surely normalised and normalise the rest onto it.
    QString out = s.first(yes).toString();
    // A first guess at the whole result's length. On overflow ICU returns the length needed, and
    // the second attempt uses that.
    int32_t capacity = len * 3 + 16;
    for (int attempt = 0; attempt < 2; ++attempt) {
        out.resize(capacity);
        status = U_ZERO_ERROR;
        // Plain concatenation would not do: a mark at the start of the rest can compose with the
        // end of the prefix, which this call rewrites when needed.
        const int32_t total = unorm2_normalizeSecondAndAppend(n, reinterpret_cast<UChar*>(out.data()), yes,
                                                              capacity, icuChars(s) + yes, len - yes, &status);
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            capacity = total;
            continue;
        }
        if (U_FAILURE(status))
            return s.toString();
        out.resize(total);
        return out;
    }
    return s.toString();
}

QString nfc(const QString& s)
{
    // The explicit view selects the other overload; passing s itself would call this function
    // again.
    return isNfc(s) ? s : nfc(QStringView(s));
}

bool equal(QStringView a, QStringView b)
{
    if (a == b)
        return true;
    // Plain strings are already NFC, so a difference in their units is a real difference and needs
    // no normalising.
    if (isPlain(a) && isPlain(b))
        return false;
    return nfc(a) == nfc(b);
}

QString lowercased(QStringView s)
{
    bool ascii = true;
    for (QChar c : s)
        ascii = ascii && c.unicode() < 0x80;
    // For ASCII, Qt's lowercasing agrees with the root mapping, so the ICU call can be skipped.
    if (ascii)
        return s.toString().toLower();
    return mapCase(s, &u_strToLower);
}

QString uppercased(QStringView s) { return mapCase(s, &u_strToUpper); }

QString trimmed(const QString& s)
{
    const auto [begin, end] = inner(s, &isTrimmable);
    if (begin == 0 && end == s.size())
        return s;
    return s.sliced(begin, end - begin);
}

} // namespace Characters

int CharacterIds::id(QStringView character)
{
    // -1 is neither a code point nor a cluster number, so an empty string collides with no
    // character.
    if (character.isEmpty())
        return -1;
    char32_t c = 0;
    if (singleCodePoint(character, c)) {
        // A code point alone is its own NFC unless it has a canonical singleton mapping.
        if (c < plainLimit || u_getIntPropertyValue(UChar32(c), UCHAR_NFC_QUICK_CHECK) != UNORM_NO)
            return int(c);
    }
    // Composition can reduce a cluster to one code point: "e" with U+0301 becomes U+00E9 and gets
    // id 233, the same as the precomposed letter.
    const QString composed = Characters::nfc(character);
    if (singleCodePoint(composed, c))
        return int(c);
    const auto found = clusters_.constFind(composed);
    if (found != clusters_.constEnd())
        return found.value();
    // Entries are never removed, so the size gives the next unused number: the first cluster gets
    // 0x110000, the second 0x110001.
    const int next = firstClusterId + int(clusters_.size());
    clusters_.insert(composed, next);
    return next;
}

std::vector<int> CharacterIds::ids(QStringView text, std::vector<qsizetype>* starts)
{
    std::vector<qsizetype> local;
    // b refers to the caller's vector when there is one, so the offsets are computed once and
    // replace whatever it held.
    std::vector<qsizetype>& b = starts ? *starts : local;
    b = Characters::boundaries(text);
    std::vector<int> out;
    // boundaries returns at least one offset, so this subtraction cannot wrap below zero.
    out.reserve(b.size() - 1);
    for (size_t k = 0; k + 1 < b.size(); ++k)
        out.push_back(id(text.sliced(b[k], b[k + 1] - b[k])));
    return out;
}

std::vector<int> CharacterIds::ids(const QList<QStringView>& characters)
{
    std::vector<int> out;
    out.reserve(size_t(characters.size()));
    for (QStringView c : characters)
        out.push_back(id(c));
    return out;
}

int TextIds::id(const QString& text)
{
    // The lookup key is the composed form, so two spellings of one word share a number.
    const QString key = Characters::nfc(text);
    const auto found = ids_.constFind(key);
    if (found != ids_.constEnd())
        return found.value();
    const int next = int(ids_.size());
    ids_.insert(key, next);
    return next;
}

} // namespace mendra
