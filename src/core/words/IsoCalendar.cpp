#include "words/IsoCalendar.h"

namespace mendra {

IsoCalendar IsoCalendar::current()
{
    // Without zone data the days would have no date at all: count them in UTC then.
    const QTimeZone zone = QTimeZone::systemTimeZone();
    return {zone.isValid() ? zone : QTimeZone::utc()};
}

QDate IsoCalendar::day(const QDateTime& moment) const
{
    if (!moment.isValid() || !zone.isValid())
        return {};
    return moment.toTimeZone(zone).date();
}

IsoCalendar::Week IsoCalendar::week(const QDateTime& moment) const
{
    const QDate date = day(moment);
    if (!date.isValid())
        return {};
    Week w;
    w.number = date.weekNumber(&w.year);
    return w;
}

QDateTime IsoCalendar::startOfDay(QDate date) const
{
    if (!date.isValid() || !zone.isValid())
        return {};
    return date.startOfDay(zone);
}

} // namespace mendra
