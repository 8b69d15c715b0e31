#include "home/ActivityStrip.h"

#include "shell/Motion.h"

#include <algorithm>

namespace mendra::ActivityStrip {

namespace {

constexpr double firstStart = 0.05;
constexpr double startSpread = 0.525;
constexpr double growSeconds = 0.225; // as a share of the intro

QString fixesWord(qint64 n)
{
    return n == 1 ? QStringLiteral("fix") : QStringLiteral("fixes");
}

} // namespace

QString eyebrow(qsizetype days)
{
    return QStringLiteral("Last %1 days").arg(days);
}

QString streakLine(const Streak& streak)
{
    if (streak.days < 1)
        return QStringLiteral("No streak yet: fix something today");
    return QStringLiteral("%1 %2 in a row")
        .arg(streak.days)
        .arg(streak.days == 1 ? QStringLiteral("day") : QStringLiteral("days"));
}

QString keptTooltip()
{
    return QStringLiteral("Of this week's in-place fixes you could still see 30 s later. Measured on this computer; "
                          "nothing is sent.");
}

qint64 peak(const std::vector<DayCount>& days)
{
    qint64 most = 0;
    for (const DayCount& day : days)
        most = std::max(most, day.fixes);
    return most;
}

std::optional<double> barOpacity(qint64 fixes, qint64 peak)
{
    if (fixes <= 0 || peak <= 0)
        return std::nullopt;
    return 0.35 + 0.65 * double(std::min(fixes, peak)) / double(peak);
}

double barStart(int index, int count)
{
    if (count < 2)
        return firstStart;
    return firstStart + startSpread * double(index) / double(count - 1);
}

double barProgress(int index, int count, double t)
{
    return Motion::curve((t - barStart(index, count)) / growSeconds);
}

double barScale(double e)
{
    return 0.4 + 0.6 * e;
}

QString barTooltip(const DayCount& day, const QLocale& locale)
{
    return QStringLiteral("%1: %2 %3")
        .arg(locale.toString(day.date.date(), QStringLiteral("dddd d MMM")))
        .arg(day.fixes)
        .arg(fixesWord(day.fixes));
}

QString barsLabel(const std::vector<DayCount>& days)
{
    const auto fixed = std::count_if(days.begin(), days.end(), [](const DayCount& d) { return d.fixes > 0; });
    return QStringLiteral("%1 of the last %2 days had a fix").arg(fixed).arg(days.size());
}

} // namespace mendra::ActivityStrip
