#pragma once
#include "shell/StatusItem.h"

#include <QKeySequence>
#include <QMenu>
#include <QSystemTrayIcon>

#include <memory>

namespace mendra {

// The status item as an icon of the desktop's tray (StatusNotifierItem, or an XEmbed tray), with its menu.
// Without a tray the icon cannot be seen, and it counts as hidden. GUI thread only.
class TrayStatusItem final : public StatusItem {
public:
    // `fixShortcut` is shown beside "Fix Selection".
    explicit TrayStatusItem(QKeySequence fixShortcut);
    ~TrayStatusItem() override;

    void build(Actions actions) override;
    void playSettle() override {}
    std::optional<bool> iconHidden() override;

    QMenu& menu() { return menu_; }

private:
    QKeySequence fixShortcut_;
    QMenu menu_;
    std::unique_ptr<QSystemTrayIcon> icon_;
};

} // namespace mendra
