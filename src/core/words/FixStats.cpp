/*
 * Keeps usage counters in the preference store, each named by a bucket (ISO week, calendar day or
 * all time) and a field, and derives totals, daily activity and a streak from them. Both record()
 * overloads turn the clock's reading into bucket names and write through add(). The readers build
 * the same names and go through counter(), so a change to the naming in weekBucket(), dayBucket()
 * or key() cuts them off from the counts already stored.
 */
#include "words/FixStats.h"

#include "words/Characters.h"

#include <array>

namespace mendra {

namespace {
const QString fixesField = QStringLiteral("fixes");
const QString wordsField = QStringLiteral("words");
const QString correctionsField = QStringLiteral("corrections");

QString keptField(KeptClass kept)
{
    return QStringLiteral("kept-") + kept.rawValue();
}
} // namespace

QString WeekStats::menuTitle() const
{
    return QStringLiteral("This week: %1 %2").arg(fixes).arg(fixes == 1 ? QStringLiteral("fix") : QStringLiteral("fixes"));
}

FixStats::FixStats(PreferenceStore& defaults, IsoCalendar calendar, Clock now)
    : defaults_(&defaults), calendar_(std::move(calendar)), now_(now ? std::move(now) : systemClock())
{
}

FixStats::Clock FixStats::systemClock()
{
    return [] { return QDateTime::currentDateTimeUtc(); };
}

QString FixStats::key(const QString& bucket, const QString& field)
{
    return keyPrefix + bucket + u'.' + field;
}

QString FixStats::weekBucket(const QDateTime& moment) const
{
    // The year is the week-numbering year, which can differ from the date's own: 1 January 2027 is
    // a Friday and falls in "2026-W53".
    const IsoCalendar::Week week = calendar_.week(moment);
    return QString::asprintf("%04d-W%02d", week.year, week.number);
}

QString FixStats::dayBucket(const QDateTime& moment) const
{
    return dayBucket(calendar_.day(moment));
}

QString FixStats::dayBucket(QDate date)
{
    // An invalid date gives 0 for every part.
    return QString::asprintf("day.%04d-%02d-%02d", date.year(), date.month(), date.day());
}

qint64 FixStats::counter(const QString& bucket, const QString& field) const
{
    // A missing count and one of another shape both read as 0; reading never moves or repairs the
    // stored value.
    return defaults_->wholeNumber(key(bucket, field)).value_or(0);
}

void FixStats::add(const QString& bucket, const QString& field, qint64 amount)
{
    const QString name = key(bucket, field);
    // A count the user edited into something else is theirs: kept aside, and counting starts again.
    const std::optional<qint64> count = defaults_->wholeNumber(name);
    if (!count)
        defaults_->moveAside(name);
    // Must follow the move, or the old value would be overwritten. After a move the count starts
    // from 0, so the new value is just the amount.
    defaults_->setCount(name, count.value_or(0) + amount);
}

void FixStats::record(qint64 wordsChecked, qint64 corrections)
{
    for (const QString& bucket : {weekBucket(now_()), allBucket}) {
        add(bucket, fixesField, 1);
        add(bucket, wordsField, wordsChecked);
        add(bucket, correctionsField, corrections);
    }
    // Days hold fixes only, which is all that activity() and streak() read.
    add(dayBucket(now_()), fixesField, 1);
}

void FixStats::record(KeptClass kept)
{
    for (const QString& bucket : {weekBucket(now_()), allBucket})
        add(bucket, keptField(kept), 1);
}

WeekStats FixStats::figures(const QString& bucket) const
{
    return {counter(bucket, fixesField), counter(bucket, wordsField), counter(bucket, correctionsField)};
}

WeekStats FixStats::thisWeek() const
{
    return figures(weekBucket(now_()));
}

WeekStats FixStats::allTime() const
{
    return figures(allBucket);
}

KeptCounts FixStats::thisWeekKept() const
{
    // One bucket name for all four reads, so the figures belong to the same week even if the clock
    // passes into the next.
    const QString bucket = weekBucket(now_());
    KeptCounts counts;
    counts.kept = counter(bucket, keptField(KeptClass::kept));
    counts.undone = counter(bucket, keptField(KeptClass::undone));
    counts.reEdited = counter(bucket, keptField(KeptClass::reEdited));
    counts.unknown = counter(bucket, keptField(KeptClass::unknown));
    return counts;
}

qint64 FixStats::fixesOn(QDate date) const
{
    return counter(dayBucket(date), fixesField);
}

std::vector<DayCount> FixStats::activity(int days) const
{
    std::vector<DayCount> out;
    if (days < 1)
        return out;
    const QDate today = calendar_.day(now_());
    out.reserve(size_t(days));
    // For 7 days the offset runs from -6 to 0, oldest first. Widening to qint64 before the
    // arithmetic keeps it from overflowing, and dates out of range are skipped, so the result can
    // be shorter than asked.
    for (qint64 offset = -(qint64(days) - 1); offset <= 0; ++offset) {
        const QDate date = today.addDays(offset);
        if (!date.isValid())
            continue;
        out.push_back({calendar_.startOfDay(date), fixesOn(date)});
    }
    return out;
}

Streak FixStats::streak() const
{
    // One reading of the clock: every day below derives from it.
    const QDate today = calendar_.day(now_());
    Streak result;
    result.fixedToday = today.isValid() && fixesOn(today) > 0;
    const qint64 limit = result.fixedToday ? streakLimit : streakLimit - 1;
    // A day without a fix so far does not end the streak: counting then starts at yesterday, and
    // the limit drops by one because today has been examined too. Fixes on the last two days but
    // none today give days 2 and fixedToday false.
    for (qint64 offset = result.fixedToday ? 0 : -1; result.days < limit; --offset) {
        const QDate date = today.addDays(offset);
        if (!date.isValid() || fixesOn(date) <= 0)
            break;
        ++result.days;
    }
    return result;
}

int FixStats::wordCount(const QString& text)
{
    // A piece is a run without whitespace and counts once it holds a letter or number. "well -
    // done 2" has four pieces but gives 3, as the dash alone does not count.
    int words = 0;
    bool inPiece = false;
    bool pieceCounts = false;
    for (QStringView character : Characters::split(text)) {
        if (Characters::isWhitespace(character)) {
            if (inPiece && pieceCounts)
                ++words;
            inPiece = pieceCounts = false;
            continue;
        }
        inPiece = true;
        if (!pieceCounts && (Characters::isLetter(character) || Characters::isNumber(character)))
            pieceCounts = true;
    }
    // The last piece has no whitespace after it to close it, so it is counted here.
    if (inPiece && pieceCounts)
        ++words;
    return words;
}

} // namespace mendra
