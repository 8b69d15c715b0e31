#pragma once
#include <QString>

#include <optional>

namespace mendra {

// The login item as the desktop reports it. An autostart entry needs nobody's approval, and an entry that
// starts another copy of the program is not this copy's login item: it counts as not registered.
enum class LoginItemStatus {
    enabled,          // registered: the program starts at login
    notRegistered,
    requiresApproval, // the entry is there, but switched off in the desktop's startup settings: the user's choice
};

// The case name, for the log.
QString loginItemStatusName(LoginItemStatus status);

// The desktop's login item for this program: its status, and registering or unregistering it.
class LoginItemService {
public:
    virtual ~LoginItemService() = default;

    virtual LoginItemStatus status() const = 0;
    // Each gives the description of what went wrong; nothing when it worked. Registering over an entry that
    // the desktop switched off switches it on again.
    virtual std::optional<QString> registerItem() = 0;
    virtual std::optional<QString> unregisterItem() = 0;

    bool isEnabled() const { return status() == LoginItemStatus::enabled; }
};

} // namespace mendra
