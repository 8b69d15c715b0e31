#pragma once
#include "support/PreferenceStore.h"
#include "words/IsoCalendar.h"
#include "words/Kept.h"
#include "words/Streak.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <vector>

namespace mendra {

// One week's (or all time's) fix figures.
struct WeekStats {
    qint64 fixes = 0;
    qint64 words = 0;
    qint64 corrections = 0;

    // "This week: 3 fixes", for the status menu.
    QString menuTitle() const;

    bool operator==(const WeekStats&) const = default;
};

// The fixes of one day; `date` is the day's first moment.
struct DayCount {
    QDateTime date;
    qint64 fixes = 0;

    bool operator==(const DayCount&) const = default;
};

// The usage counters: plain integers under "MendraStats.<bucket>.<field>" for each ISO week, each calendar
// day and all time. Keeps nothing in memory; counters only grow and are never pruned. A counter stored as
// another whole number (12.0, "12") counts as that number; one of another shape is moved aside (see
// PreferenceStore::moveAside) before the next count is written. GUI thread only.
class FixStats {
public:
    using Clock = std::function<QDateTime()>;

    static inline const QString keyPrefix = QStringLiteral("MendraStats.");
    static inline const QString allBucket = QStringLiteral("all");
    static constexpr int streakLimit = 400; // days examined at most, today included

    // Every bucket name is computed from a fresh reading of `now`.
    FixStats(PreferenceStore& defaults, IsoCalendar calendar, Clock now = systemClock());

    // The ISO-8601 calendar in the system's time zone as it is now.
    static IsoCalendar isoCalendar() { return IsoCalendar::current(); }
    static Clock systemClock();
    // The calendar every bucket is named in; whoever shows the counters counts days and weeks in it too.
    const IsoCalendar& calendar() const { return calendar_; }

    // One delivered fix: counted in this week, all time, and today (fixes only).
    void record(qint64 wordsChecked, qint64 corrections);
    // How a fix fared: counted in the week current now, and all time.
    void record(KeptClass kept);

    WeekStats thisWeek() const;
    WeekStats allTime() const;
    KeptCounts thisWeekKept() const;
    // The last `days` days, oldest first, today last.
    std::vector<DayCount> activity(int days) const;
    Streak streak() const;

    // Whitespace-separated pieces that hold a letter or a number.
    static int wordCount(const QString& text);

    // "2026-W51" for the ISO week of `moment`, "day.2026-12-15" for its calendar day.
    QString weekBucket(const QDateTime& moment) const;
    QString dayBucket(const QDateTime& moment) const;
    static QString dayBucket(QDate date);
    static QString key(const QString& bucket, const QString& field);

private:
    qint64 counter(const QString& bucket, const QString& field) const;
    void add(const QString& bucket, const QString& field, qint64 amount);
    WeekStats figures(const QString& bucket) const;
    qint64 fixesOn(QDate date) const;

    PreferenceStore* defaults_;
    IsoCalendar calendar_;
    Clock now_;
};

} // namespace mendra
