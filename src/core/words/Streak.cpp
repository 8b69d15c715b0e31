/*
 * Turns a day count into the status-menu title and the milestone sentence. Both come back empty
 * below one day, and the sentence depends on where the count lies against the first and last
 * entries of Milestones::days.
 */
#include "words/Streak.h"

#include "words/Milestones.h"

namespace mendra {

std::optional<QString> Streak::menuTitle() const
{
    if (days < 1)
        return std::nullopt;
    return QStringLiteral("Streak: %1 %2").arg(days).arg(days == 1 ? QStringLiteral("day") : QStringLiteral("days"));
}

std::optional<QString> Streak::milestoneLine() const
{
    if (days < 1)
        return std::nullopt;
    const int first = Milestones::days.front();
    const int last = Milestones::days.back();
    if (days < first)
        return QStringLiteral("First milestone: %1 days in a row.").arg(first);
    // A count equal to the last milestone stops here, so the lookups below run only for first <=
    // days < last.
    if (days >= last)
        return QStringLiteral("Milestone: %1 days in a row.").arg(last);
    const auto reached = Milestones::reached(days);
    const auto next = Milestones::next(days);
    if (!reached || !next)
        return std::nullopt; // cannot happen between the first and the last milestone
    return QStringLiteral("Milestone: %1 days in a row. Next: %2.").arg(*reached).arg(*next);
}

} // namespace mendra
