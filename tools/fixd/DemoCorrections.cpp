/*
 * Corrects text by walking it once from left to right, splitting it into words and everything
 * else. Characters outside words are copied unchanged, so spacing and punctuation survive. Each
 * word is looked up in lower case in a fixed table, and a hit is replaced with the case of the
 * original carried over, unless the caller asked to keep that word. The table is built on first
 * use and only read afterwards, so the result depends on nothing but the arguments.
 */
#include "DemoCorrections.h"

#include <QHash>

namespace mendra::fixd {

namespace {

// Keys must be lower case and hold only letters or apostrophes, since the lookup lower-cases a
// word cut out by isWordChar; a key of another form would never match. Values may hold spaces, as
// "a lot" does.
const QHash<QString, QString>& table()
{
    static const QHash<QString, QString> corrections{
        {QStringLiteral("teh"), QStringLiteral("the")},
        {QStringLiteral("colour"), QStringLiteral("color")},
        {QStringLiteral("recieve"), QStringLiteral("receive")},
        {QStringLiteral("recieved"), QStringLiteral("received")},
        {QStringLiteral("adress"), QStringLiteral("address")},
        {QStringLiteral("definately"), QStringLiteral("definitely")},
        {QStringLiteral("seperate"), QStringLiteral("separate")},
        {QStringLiteral("occured"), QStringLiteral("occurred")},
        {QStringLiteral("untill"), QStringLiteral("until")},
        {QStringLiteral("wich"), QStringLiteral("which")},
        {QStringLiteral("becuase"), QStringLiteral("because")},
        {QStringLiteral("accomodate"), QStringLiteral("accommodate")},
        {QStringLiteral("tommorow"), QStringLiteral("tomorrow")},
        {QStringLiteral("tomorow"), QStringLiteral("tomorrow")},
        {QStringLiteral("goverment"), QStringLiteral("government")},
        {QStringLiteral("beleive"), QStringLiteral("believe")},
        {QStringLiteral("freind"), QStringLiteral("friend")},
        {QStringLiteral("thier"), QStringLiteral("their")},
        {QStringLiteral("alot"), QStringLiteral("a lot")},
        {QStringLiteral("waitng"), QStringLiteral("waiting")},
        {QStringLiteral("enviroment"), QStringLiteral("environment")},
        {QStringLiteral("existance"), QStringLiteral("existence")},
        {QStringLiteral("occassion"), QStringLiteral("occasion")},
        {QStringLiteral("publically"), QStringLiteral("publicly")},
        {QStringLiteral("wierd"), QStringLiteral("weird")},
        {QStringLiteral("neccessary"), QStringLiteral("necessary")},
        {QStringLiteral("necesary"), QStringLiteral("necessary")},
        {QStringLiteral("embarass"), QStringLiteral("embarrass")},
        {QStringLiteral("calender"), QStringLiteral("calendar")},
        {QStringLiteral("begining"), QStringLiteral("beginning")},
        {QStringLiteral("realy"), QStringLiteral("really")},
        {QStringLiteral("truely"), QStringLiteral("truly")},
        {QStringLiteral("arguement"), QStringLiteral("argument")},
        {QStringLiteral("wether"), QStringLiteral("whether")},
        {QStringLiteral("tounge"), QStringLiteral("tongue")},
        {QStringLiteral("greatful"), QStringLiteral("grateful")},
        {QStringLiteral("dont"), QStringLiteral("don't")},
        {QStringLiteral("doesnt"), QStringLiteral("doesn't")},
        {QStringLiteral("im"), QStringLiteral("I'm")},
        {QStringLiteral("i"), QStringLiteral("I")},
    };
    return corrections;
}

// The apostrophe belongs to a word so that "don't" is looked up whole, not as "don" and "t".
bool isWordChar(QChar c) { return c.isLetter() || c == u'\''; }

// Takes the replacement by value, so the table's entry stays as it is. The original must not be
// empty, because front() needs a character.
QString carryCase(const QString& original, QString replacement)
{
    // A single capital cannot tell a word in capitals from a capitalised one, so it falls through
    // to the next test. "TEH" gives "THE" here, while "Teh" gives "The" below.
    if (original.size() > 1 && original == original.toUpper())
        return replacement.toUpper();
    if (original.front().isUpper())
        replacement[0] = replacement.front().toUpper();
    return replacement;
}

} // namespace

DemoFix demoCorrect(const QString& text, const QStringList& keep)
{
    DemoFix result;
    qsizetype i = 0;
    while (i < text.size()) {
        if (!isWordChar(text[i])) {
            result.fixed += text[i++];
            continue;
        }
        const qsizetype start = i;
        while (i < text.size() && isWordChar(text[i]))
            ++i;
        const QString word = text.mid(start, i - start);
        const auto hit = table().constFind(word.toLower());
        if (hit == table().constEnd() || keep.contains(word, Qt::CaseInsensitive)) {
            result.fixed += word;
            continue;
        }
        const QString replacement = carryCase(word, *hit);
        // Counts words that really changed: "I" is found under "i" but comes back as "I" and adds
        // nothing, while "alot" becoming "a lot" adds one.
        result.edits += replacement != word ? 1 : 0;
        result.fixed += replacement;
    }
    return result;
}

} // namespace mendra::fixd
