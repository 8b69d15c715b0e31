#pragma once
#include "install/InstallPlaces.h"

#include <QStringList>

#include <optional>

namespace mendra::SystemInstallPlaces {

// End-to-end builds take the system's applications folder from this environment variable when it names one, so
// tests and demos install inside a folder of their own; other builds never read it.
inline constexpr char systemApplicationsVariable[] = "MENDRA_SYSTEM_APPLICATIONS";

// The install folders of this user on this system: the home folder, the XDG download folder, the temporary
// folders ($TMPDIR, /tmp, the runtime folder) and the removable or read-only media mounted now.
InstallPlaces current();

// The mount points of removable or read-only media, from /proc/self/mountinfo; nothing when it cannot be read.
std::optional<QStringList> mediaMounts();

} // namespace mendra::SystemInstallPlaces
