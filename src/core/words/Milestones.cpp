/*
 * Looks up streak lengths in the ascending table of milestones, and words a notice when the
 * setting is on and a milestone was just hit.
 */
#include "words/Milestones.h"

#include "fix/Settings.h"
#include "shell/Brand.h"

#include <algorithm>

namespace mendra {

std::optional<int> Milestones::reached(qint64 streakDays)
{
    std::optional<int> found;
    // Later matches overwrite earlier ones, so the ascending order makes the largest win: 20 days
    // gives 14.
    for (int m : days)
        if (m <= streakDays)
            found = m;
    return found;
}

std::optional<int> Milestones::next(qint64 streakDays)
{
    for (int m : days)
        if (m > streakDays)
            return m;
    return std::nullopt;
}

std::optional<int> Milestones::crossed(qint64 before, qint64 after)
{
    // An unchanged or falling streak earns nothing, so further fixes at 7 days don't repeat the
    // notice.
    if (before >= after)
        return std::nullopt;
    const auto hit = std::find(days.begin(), days.end(), after);
    if (hit == days.end())
        return std::nullopt;
    return *hit;
}

std::optional<QString> MilestoneNotice::toPost(qint64 before, qint64 after, const PreferenceStore& defaults)
{
    if (!MendraSettings::milestoneNotifications(defaults))
        return std::nullopt;
    const auto milestone = Milestones::crossed(before, after);
    if (!milestone)
        return std::nullopt;
    return QStringLiteral("%1 days in a row with %2.").arg(*milestone).arg(Brand::name);
}

} // namespace mendra
