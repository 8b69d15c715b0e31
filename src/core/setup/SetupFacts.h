#pragma once
#include "setup/PermissionGap.h"

#include <vector>

namespace mendra {

// What setup is told about this copy of the program, measured by the shell.
struct SetupFacts {
    bool installed = false; // runs from an applications folder, or "--no-move-check" says to count it so
    bool trusted = false;   // may watch the keyboard and read other applications' text
    bool tapWorks = false;  // an active key tap can be created (never while not trusted)

    // Trusted and the key tap works.
    bool granted() const { return trusted && tapWorks; }
    // What keeps the permission from being granted: nothing, accessibility, or the keys alone.
    std::vector<PermissionGap> missing() const
    {
        if (!trusted)
            return {PermissionGap::accessibility};
        if (!tapWorks)
            return {PermissionGap::keyAccess};
        return {};
    }

    bool operator==(const SetupFacts&) const = default;
};

} // namespace mendra
