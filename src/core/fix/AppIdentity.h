#pragma once
#include <QString>

#include <optional>

namespace mendra {

// The application in front. Equal when the processes are equal and the bundle identifiers are: two absent
// identifiers are equal, an absent one never equals a present one. The pipeline compares the identity taken
// before reading with the one before writing to notice an application switch.
struct AppIdentity {
    qint32 pid = 0;
    std::optional<QString> bundleID; // absent when the system gives none

    bool operator==(const AppIdentity&) const = default;
};

} // namespace mendra
