#pragma once
#include <QHash>
#include <QString>
#include <QStringView>

#include <utility>
#include <vector>

namespace mendra {

// User-perceived characters (extended grapheme clusters) and the Unicode properties the word logic
// tests, all from ICU so that segmentation and classes agree. A "character" argument is one cluster
// as a string; its class is decided by its first code point.
namespace Characters {

// --- code points ---------------------------------------------------------------------------------
bool isAlphabetic(char32_t c);          // the Alphabetic property
bool isWhiteSpace(char32_t c);          // the White_Space property
bool hasNumericType(char32_t c);        // any Numeric_Type but None (digits, fractions, Han numerals, ...)
bool isLetterOrMark(char32_t c);        // general categories L*, M*
bool isAlphanumeric(char32_t c);        // general categories L*, M*, N*
bool isPunctuationOrSymbol(char32_t c); // general categories P*, S*
bool isTrimmable(char32_t c);           // general categories Z*, U+0009..U+000D, U+0085

char32_t firstCodePoint(QStringView s); // 0 for an empty string
qsizetype codePointCount(QStringView s);
// The code point starting at `i`, or ending just before `end`; `units` receives its UTF-16 length.
// A lone surrogate counts as a code point of its own.
char32_t codePointAt(QStringView s, qsizetype i, qsizetype& units);
char32_t codePointBefore(QStringView s, qsizetype end, qsizetype& units);
// The range [first, second) of `s` left after dropping leading and then trailing code points for
// which `strip` holds.
std::pair<qsizetype, qsizetype> inner(QStringView s, bool (*strip)(char32_t));

// --- characters ----------------------------------------------------------------------------------
bool isLetter(QStringView character);
bool isNumber(QStringView character);
bool isWhitespace(QStringView character);
// Case with the default full case mappings; a caseless letter (a CJK ideograph) is none of these.
bool isCased(QStringView character);
bool isUppercase(QStringView character);
bool isLowercase(QStringView character);

// --- segmentation --------------------------------------------------------------------------------
// The UTF-16 offset where each character starts, followed by text.size(); {0} for an empty text.
std::vector<qsizetype> boundaries(QStringView text);
// The characters in order, as views into `text` (which must outlive them).
QList<QStringView> split(QStringView text);
qsizetype count(QStringView text);

// --- normal forms --------------------------------------------------------------------------------
// Canonical composition. Returns `s` itself (shared, no copy) when it is already NFC.
QString nfc(const QString& s);
QString nfc(QStringView s);
bool isNfc(QStringView s);
// Canonical equivalence: identical NFC forms.
bool equal(QStringView a, QStringView b);
// Unicode default (locale-independent) full case mappings.
QString lowercased(QStringView s);
QString uppercased(QStringView s);
// Without leading and trailing code points that are isTrimmable.
QString trimmed(const QString& s);

} // namespace Characters

// Gives every distinct character (up to canonical equivalence) a small integer, so that diffs and
// distances compare integers. A character that is one code point in NFC gets that code point;
// longer clusters get numbers above U+10FFFF. Ids are only comparable within one instance.
class CharacterIds {
public:
    static constexpr int firstClusterId = 0x110000;

    int id(QStringView character);
    // The ids of the characters of `text`; when `starts` is given it receives Characters::boundaries.
    std::vector<int> ids(QStringView text, std::vector<qsizetype>* starts = nullptr);
    // The ids of characters already cut from a text (Characters::split).
    std::vector<int> ids(const QList<QStringView>& characters);

private:
    QHash<QString, int> clusters_;
};

// Gives every distinct string (up to canonical equivalence) a number, 0, 1, 2, ... in order of
// first sight, so that word diffs compare integers.
class TextIds {
public:
    int id(const QString& text);
    int size() const { return int(ids_.size()); }

private:
    QHash<QString, int> ids_;
};

} // namespace mendra
