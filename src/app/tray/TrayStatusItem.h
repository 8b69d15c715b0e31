#pragma once
#include "shell/ReduceMotionSetting.h"
#include "shell/StatusItem.h"

#include <QIcon>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>

#include <QElapsedTimer>

#include <functional>
#include <memory>
#include <optional>

namespace mendra {

// The status item as an icon of the desktop's tray with its menu: Qt shows it as a StatusNotifierItem with a
// D-Bus menu where a tray host runs, else in an XEmbed tray. Without a tray the icon cannot be seen, and it counts
// as hidden. Rows of the shape already shown are changed in place, so the tray sees the same items with new
// titles, marks and hidden flags. The keys that act only in an open menu (Ctrl+, and Ctrl+Q) are shown where the
// program draws the menu (an XEmbed tray, or a click on the icon), never in the menu a tray host draws from the
// D-Bus menu, where they would do nothing. GUI thread only.
class TrayStatusItem final : public StatusItem {
public:
    // `mark`: the glyph as a template image (BrandMark::menuBarImage). `trayAvailable` tells whether the desktop
    // has a tray; asked often, so it should be quick. Default: Qt's own test.
    TrayStatusItem(QIcon mark, const ReduceMotionSetting& motion,
                   std::function<bool()> trayAvailable = &QSystemTrayIcon::isSystemTrayAvailable);
    ~TrayStatusItem() override;

    void build(Handlers handlers) override;
    void setMenu(const QList<StatusMenuEntry>& rows) override;
    void playSettle() override;
    std::optional<bool> iconHidden() override;

    QMenu& menu() { return menu_; }
    QSystemTrayIcon* icon() const { return icon_.get(); }
    // The tray host draws the menu from its D-Bus export (a StatusNotifierItem host), rather than Qt.
    bool desktopDrawsMenu();
    // The settle under way, for tests.
    bool isSettling() const { return settle_.isActive(); }

private:
    // A menu whose shown keys act while it is open.
    class ShortcutMenu final : public QMenu {
    public:
        using QMenu::QMenu;

    protected:
        void keyPressEvent(QKeyEvent* event) override;

    private:
        static QAction* shortcutIn(const QMenu& menu, const QKeySequence& pressed);
    };

    bool menuKeysAct();
    void setOwnPopup(bool own);
    void showKeys(QMenu& menu, const QList<StatusMenuEntry>& rows);
    void fill(QMenu& menu, const QList<StatusMenuEntry>& rows, const QList<int>& path);
    void update(QMenu& menu, const QList<StatusMenuEntry>& rows);
    void chosen(QAction* action);
    const StatusMenuEntry* entryAt(const QList<int>& path) const;
    void settleStep();

    QIcon mark_;
    const ReduceMotionSetting& motion_;
    std::function<bool()> trayAvailable_;
    Handlers handlers_;
    ShortcutMenu menu_;
    QList<StatusMenuEntry> rows_;
    std::unique_ptr<QSystemTrayIcon> icon_;
    QTimer settle_;
    QElapsedTimer settleClock_;
    bool ownPopup_ = false; // the menu is open where the program popped it up
};

} // namespace mendra
