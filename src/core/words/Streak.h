#pragma once
#include <QString>

#include <optional>

namespace mendra {

// Consecutive days with at least one fix, ending today or, while today has none yet, yesterday.
struct Streak {
    qint64 days = 0;
    bool fixedToday = false;

    // "Streak: 3 days" for the status menu; nothing without a streak.
    std::optional<QString> menuTitle() const;
    // The milestone reached and the next one, for the Home window; nothing without a streak.
    std::optional<QString> milestoneLine() const;

    bool operator==(const Streak&) const = default;
};

} // namespace mendra
