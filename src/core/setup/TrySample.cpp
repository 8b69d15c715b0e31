/*
 * Holds the practice sentences with their corrected forms, misspelt words and chip titles, and
 * decides which languages are offered.
 */
#include "setup/TrySample.h"

namespace mendra {

std::optional<TrySample> TrySample::fromRaw(const QString& raw)
{
    for (const TrySample sample : allCases())
        if (sample.rawValue() == raw)
            return sample;
    return std::nullopt;
}

QString TrySample::rawValue() const
{
    // Every value other than `en` is treated as Dutch, here and in the methods below, so a further
    // language needs its own branch in each.
    return value_ == en ? QStringLiteral("en") : QStringLiteral("nl");
}

QString TrySample::text() const
{
    if (value_ == en)
        return QStringLiteral("Thier going too send the report tomorow, but they dont no wich version is final.");
    return QStringLiteral("Ik heb gisteren de offerte gestuurd, maar ik weet niet of hij hem al heeft ontvangt.");
}

QString TrySample::fixed() const
{
    if (value_ == en)
        return QStringLiteral("They're going to send the report tomorrow, but they don't know which version is final.");
    return QStringLiteral("Ik heb gisteren de offerte gestuurd, maar ik weet niet of hij hem al heeft ontvangen.");
}

QStringList TrySample::typos() const
{
    // Each entry is spelled exactly as in `text()` and listed in order of appearance; a change to
    // the sentence must be repeated here.
    if (value_ == en)
        return {QStringLiteral("Thier"), QStringLiteral("too"), QStringLiteral("tomorow"), QStringLiteral("dont"),
                QStringLiteral("no"), QStringLiteral("wich")};
    return {QStringLiteral("ontvangt")};
}

QString TrySample::chip() const
{
    return value_ == en ? QStringLiteral("English") : QStringLiteral("Nederlands");
}

QList<TrySample> TrySample::offered(const QStringList& preferredLanguages)
{
    // One Dutch entry at any position is enough, and the prefix test accepts regional forms:
    // "de-DE", "nl-BE" offers both samples, English first.
    for (const QString& language : preferredLanguages)
        if (language.toLower().startsWith(u"nl"))
            return {en, nl};
    return {en};
}

} // namespace mendra
