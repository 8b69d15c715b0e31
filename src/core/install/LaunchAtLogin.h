#pragma once
#include "install/InstallLocation.h"
#include "install/LoginItemService.h"
#include "support/PreferenceStore.h"

#include <QString>

#include <optional>

namespace mendra::LaunchAtLogin {

// Keeps the login item in line with the user's wish.

inline constexpr QLatin1StringView wantedKey{"MendraLaunchAtLoginWanted"};
inline constexpr QLatin1StringView errorKey{"MendraLaunchAtLoginError"};

// The label of the switch in Settings and of the status menu's item.
QString toggleLabel();
// The beginning of the problem line.
inline constexpr QLatin1StringView problemPrefix{"Autostart did not change: "};

// The user's wish: the Boolean stored under wantedKey; true when absent or of another kind.
bool wanted(const PreferenceStore& defaults);

// At launch and when setup marks the user onboarded: only a copy in an applications folder brings the login item
// to the wish (a copy elsewhere touches neither the service nor the preferences). Answers whether the service
// was called; a failure is kept for problem() and gives false.
bool ensure(LoginItemService& service, PreferenceStore& defaults, InstallLocation location);

// The user turns the switch to `on`: registers or unregisters as needed. On success, or with nothing to do, the
// stored error goes and the wish is stored; on a failure its description is stored under errorKey, the wish is
// left as it was, and the description is given back.
std::optional<QString> set(bool on, LoginItemService& service, PreferenceStore& defaults);

// The status menu's line about the login item: the prefix and the stored error; nothing without one.
std::optional<QString> problem(const PreferenceStore& defaults);

} // namespace mendra::LaunchAtLogin
