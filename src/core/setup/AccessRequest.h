#pragma once
#include <QLatin1StringView>

namespace mendra {

// Asking the desktop for accessibility access.
namespace AccessRequest {

// Boolean preference: the system's own access prompt has been shown once. Absent reads as false.
inline constexpr QLatin1StringView promptUsedKey{"MendraAccessPromptUsed"};

} // namespace AccessRequest
} // namespace mendra
