/*
 * Judges a selection by its user-perceived characters, after composing it and trimming whitespace.
 * The single-token check then only looks for whitespace left inside. The plain-word check drops
 * closing punctuation, counts letters and their case in one pass that stops at the first character
 * that doesn't fit, and decides from the counts.
 */
#include "words/LoneToken.h"

#include "words/Characters.h"

#include <QList>
#include <QStringView>

namespace mendra::LoneToken {

const QStringList sentencePunctuation = {u"."_qs, u","_qs, u"!"_qs, u"?"_qs, u":"_qs, u";"_qs, u"\u2026"_qs};
const QStringList innerJoiners = {u"-"_qs, u"'"_qs, u"\u2019"_qs};

namespace {

constexpr int minLetters = 2;
constexpr int maxLetters = 30;
constexpr int maxAllCapsLetters = 5;

// The text in NFC as characters, without leading and trailing whitespace characters. The views
// point into `composed`.
QList<QStringView> trimmed(const QString& text, QString& composed)
{
    // The caller owns this string, so the returned views stay valid after the return; it must stay
    // unchanged while they are in use.
    composed = Characters::nfc(text);
    QList<QStringView> characters = Characters::split(composed);
    qsizetype begin = 0;
    qsizetype end = characters.size();
    while (begin < end && Characters::isWhitespace(characters[begin]))
        ++begin;
    while (end > begin && Characters::isWhitespace(characters[end - 1]))
        --end;
    return characters.sliced(begin, end - begin);
}

bool isIn(const QStringList& set, QStringView character) { return set.contains(character); }

} // namespace

bool isSingle(const QString& text)
{
    QString composed;
    const QList<QStringView> characters = trimmed(text, composed);
    if (characters.isEmpty())
        return false;
    for (QStringView c : characters)
        if (Characters::isWhitespace(c))
            return false;
    return true;
}

bool isPlainWord(const QString& text)
{
    QString composed;
    QList<QStringView> characters = trimmed(text, composed);
    if (characters.isEmpty())
        return false;
    // Leaves at least one character, so first() below has something to read: "Hello?!" becomes
    // "Hello", while "..." becomes "." and is refused.
    while (characters.size() > 1 && isIn(sentencePunctuation, characters.last()))
        characters.removeLast();
    if (isIn(sentencePunctuation, characters.first()) && characters.size() == 1)
        return false;

    int letters = 0;
    int upper = 0;
    int lower = 0;
    bool joinerUsed = false;
    bool previousWasLetter = false;
    bool firstLetterUpper = false;
    for (qsizetype i = 0; i < characters.size(); ++i) {
        const QStringView c = characters[i];
        if (Characters::isLetter(c)) {
            const bool isUpper = Characters::isUppercase(c);
            if (letters == 0)
                firstLetterUpper = isUpper;
            ++letters;
            // A letter that is neither upper nor lower case raises only `letters`, so a word made
            // of such letters passes the case test.
            if (isUpper)
                ++upper;
            else if (Characters::isLowercase(c))
                ++lower;
            previousWasLetter = true;
        } else if (isIn(innerJoiners, c)) {
            // "don't" passes; "dogs'" fails for want of a following letter, and "mother-in-law" at
            // its second hyphen.
            const bool nextIsLetter = i + 1 < characters.size() && Characters::isLetter(characters[i + 1]);
            if (!previousWasLetter || !nextIsLetter || joinerUsed)
                return false;
            joinerUsed = true;
            previousWasLetter = false;
        } else {
            return false;
        }
    }
    // Joiners don't count towards the length.
    if (letters < minLetters || letters > maxLetters)
        return false;
    // "paris", "Paris" and "HTTP" pass; "camelCase" fails because its one capital isn't first,
    // "PLEASE" because six capitals are too many.
    return upper == 0 || (upper == 1 && firstLetterUpper) || (letters <= maxAllCapsLetters && lower == 0);
}

} // namespace mendra::LoneToken
