#pragma once
#include "install/LoginItemService.h"

#include <QString>

namespace mendra {

// The login item as an XDG autostart entry, <autostart folder>/mendra.desktop, that starts `program`. It is
// enabled while the entry starts this program; an entry for another copy counts as not registered, so that
// registering points it at this one. An entry the desktop's startup settings switched off (hidden, or its
// session's enabled key false) waits for the user: requiresApproval, until registering writes it afresh.
class XdgAutostartService final : public LoginItemService {
public:
    // `folder`: $XDG_CONFIG_HOME/autostart unless given.
    explicit XdgAutostartService(QString program, QString folder = {});

    LoginItemStatus status() const override;
    std::optional<QString> registerItem() override;
    std::optional<QString> unregisterItem() override;

    QString entryPath() const;

private:
    QString program_;
    QString folder_;
};

} // namespace mendra
