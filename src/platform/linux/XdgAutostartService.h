#pragma once
#include "install/LoginItemService.h"

#include <QString>

namespace mendra {

// The login item as an XDG autostart entry, <autostart folder>/mendra.desktop, that starts `program`. It is
// enabled while the entry starts this program and is neither hidden nor switched off; an entry for another copy
// counts as not registered, so that registering points it at this one.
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
