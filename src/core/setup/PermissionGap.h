#pragma once
#include <QString>

#include <cstddef>

namespace mendra {

// What still keeps setup on its permission step.
enum class PermissionGap {
    accessibility, // accessibility is off
    keyAccess,     // accessibility is on, but the keyboard cannot be watched yet
};

namespace PermissionGaps {
// The sentence that explains the gap and what to do.
QString line(PermissionGap gap);
} // namespace PermissionGaps

inline size_t qHash(PermissionGap gap, size_t seed = 0) noexcept
{
    return seed ^ static_cast<size_t>(gap);
}

} // namespace mendra
