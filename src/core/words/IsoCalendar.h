#pragma once
#include <QDate>
#include <QDateTime>
#include <QTimeZone>

namespace mendra {

// The ISO-8601 calendar in one time zone: weeks begin on Monday and week 1 holds the year's first Thursday.
// The zone is fixed when the calendar is made, so a change of zone while the program runs counts from the
// next launch.
struct IsoCalendar {
    QTimeZone zone;

    // In the system's time zone as it is now.
    static IsoCalendar current();

    // The calendar date of `moment` in the zone; invalid when it cannot be told.
    QDate day(const QDateTime& moment) const;
    // The ISO week-numbering year and week number of `moment`; 0 for a part that cannot be told.
    struct Week {
        int year = 0;
        int number = 0;
    };
    Week week(const QDateTime& moment) const;
    // The first moment of `date` in the zone (a day whose midnight does not exist starts later).
    QDateTime startOfDay(QDate date) const;
};

} // namespace mendra
