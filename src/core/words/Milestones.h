#pragma once
#include "support/PreferenceStore.h"

#include <QString>

#include <array>
#include <optional>

namespace mendra {

// The streak lengths worth a word.
namespace Milestones {

inline constexpr std::array<int, 8> days{3, 7, 14, 30, 50, 100, 200, 365};

// The largest milestone not above `streakDays`; nothing below the first.
std::optional<int> reached(qint64 streakDays);
// The smallest milestone above `streakDays`; nothing from the last on.
std::optional<int> next(qint64 streakDays);
// `after` when the streak rose from `before` to exactly a milestone; a jump over one does not count.
std::optional<int> crossed(qint64 before, qint64 after);

} // namespace Milestones

// Whether a fix that moved the streak from `before` to `after` days earns a notification, and its text.
namespace MilestoneNotice {

// Nothing unless the user turned milestone notifications on and the streak just reached a milestone.
std::optional<QString> toPost(qint64 before, qint64 after, const PreferenceStore& defaults);

} // namespace MilestoneNotice
} // namespace mendra
