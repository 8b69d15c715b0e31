/*
 * Turns the loosely typed values a view holds into the structs that ActivityStrip and StreakTiles
 * take, and their answers back into types QML can read. A day map goes through dayOf and a list of
 * them through daysOf before a rule sees it. No state is kept here between calls.
 */
#include "views/QmlActivityStrip.h"

#include "home/ActivityStrip.h"
#include "home/StreakTiles.h"

#include <QLocale>
#include <QVariantMap>

namespace mendra {

namespace {

DayCount dayOf(const QVariantMap& day)
{
    // A missing or misspelt key raises no error: it gives a null date or 0 fixes, so both keys
    // must match the model's.
    return {day.value(QStringLiteral("date")).toDateTime(), day.value(QStringLiteral("fixes")).toLongLong()};
}

std::vector<DayCount> daysOf(const QVariantList& days)
{
    std::vector<DayCount> out;
    for (const QVariant& day : days)
        out.push_back(dayOf(day.toMap()));
    return out;
}

} // namespace

QString QmlActivityStrip::eyebrow(int days) { return ActivityStrip::eyebrow(days); }
QString QmlActivityStrip::streakLine(qint64 days) { return ActivityStrip::streakLine({days, false}); }
QString QmlActivityStrip::keptTooltip() { return ActivityStrip::keptTooltip(); }
qint64 QmlActivityStrip::peak(const QVariantList& days) { return ActivityStrip::peak(daysOf(days)); }

double QmlActivityStrip::barOpacity(qint64 fixes, qint64 peak)
{
    // An empty optional becomes -1, which no opacity can be; a view has to test for it before
    // using the number.
    return ActivityStrip::barOpacity(fixes, peak).value_or(-1);
}

double QmlActivityStrip::barProgress(int index, int count, double t)
{
    return ActivityStrip::barProgress(index, count, t);
}

double QmlActivityStrip::barScale(double e) { return ActivityStrip::barScale(e); }

QString QmlActivityStrip::barTooltip(const QVariantMap& day)
{
    // QLocale() is the application's default locale, taken anew at each call, so a changed default
    // shows in the next tooltip.
    return ActivityStrip::barTooltip(dayOf(day), QLocale());
}

QString QmlActivityStrip::barsLabel(const QVariantList& days) { return ActivityStrip::barsLabel(daysOf(days)); }

QVariantList QmlActivityStrip::tilesFilled(qint64 days, bool fixedToday)
{
    QVariantList out;
    for (bool filled : StreakTiles::filled({days, fixedToday}))
        out.append(filled);
    return out;
}

QVariantList QmlActivityStrip::tilesProgress(qint64 days, bool fixedToday, double t)
{
    QVariantList out;
    for (double e : StreakTiles::progress({days, fixedToday}, t))
        out.append(e);
    return out;
}

double QmlActivityStrip::tileScale(double e) { return StreakTiles::scale(e); }

} // namespace mendra
