#pragma once
#include "install/InstallLocation.h"
#include "install/LoginItemService.h"
#include "support/PreferenceStore.h"

#include <QString>

#include <optional>

namespace mendra::LaunchAtLogin {

// Keeps the login item in line with the user's wish. An entry the desktop switched off is the user's choice
// too: the program leaves it off until the user asks, through its own switch, to start at login again.

inline constexpr QLatin1StringView wantedKey{"MendraLaunchAtLoginWanted"};
inline constexpr QLatin1StringView errorKey{"MendraLaunchAtLoginError"};

// The label of the switch in Settings and of the status menu's item.
QString toggleLabel();
// The line that says the desktop's startup settings switched the entry off (the status menu's, the note of the
// switch in Settings).
QString approvalLine();
// The beginning of the problem line.
inline constexpr QLatin1StringView problemPrefix{"Autostart did not change: "};

// The user's wish: the Boolean stored under wantedKey; true when absent or of another kind.
bool wanted(const PreferenceStore& defaults);

// What the switches show: wanted, and not switched off in the desktop's startup settings. Reads the status.
bool isOn(const LoginItemService& service, const PreferenceStore& defaults);

// At launch and when setup marks the user onboarded: only a copy in an applications folder brings the login item
// to the wish (a copy elsewhere touches neither the service nor the preferences). An entry the desktop switched
// off stays as it is. Answers whether the service was called; a failure is kept for problem() and gives false.
bool ensure(LoginItemService& service, PreferenceStore& defaults, InstallLocation location);

// The user turns the switch to `on`: registers or unregisters as needed; on also switches on an entry that the
// desktop switched off. On success, or with nothing to do, the stored error goes and the wish is stored; on a
// failure its description is stored under errorKey, the wish is left as it was, and the description is given
// back.
std::optional<QString> set(bool on, LoginItemService& service, PreferenceStore& defaults);

// The status menu's line about the login item: the prefix and the stored error; else, while wanted and
// switched off by the desktop, approvalLine(); nothing otherwise.
std::optional<QString> problem(const LoginItemService& service, const PreferenceStore& defaults);

} // namespace mendra::LaunchAtLogin
