#include "TrayStatusItem.h"

#include "FontRegistry.h"
#include "shell/Brand.h"
#include "shell/MenuBarIcon.h"

#include <QGuiApplication>
#include <QIcon>
#include <QScreen>

namespace mendra {

namespace {

QIcon markIcon()
{
    QIcon icon;
    if (const auto bundle = FontRegistry::resourceBundle()) {
        icon.addFile(*bundle + QStringLiteral("/Icons/MenuBarTemplate.png"));
        icon.addFile(*bundle + QStringLiteral("/Icons/MenuBarTemplate@2x.png"));
    }
    return icon;
}

// A rectangle of the screen's top-left space in a space whose y grows upwards, flipped about `top`.
QRectF upward(const QRect& rect, int top)
{
    return QRectF(rect.x(), top - (rect.y() + rect.height()), rect.width(), rect.height());
}

} // namespace

TrayStatusItem::TrayStatusItem(QKeySequence fixShortcut) : fixShortcut_(std::move(fixShortcut)) {}

TrayStatusItem::~TrayStatusItem() = default;

void TrayStatusItem::build(Actions actions)
{
    menu_.clear();
    QAction* fix = menu_.addAction(QStringLiteral("Fix Selection"));
    fix->setShortcut(fixShortcut_);
    fix->setShortcutVisibleInContextMenu(true);
    QObject::connect(fix, &QAction::triggered, fix, [run = actions.fixSelection] {
        if (run)
            run();
    });
    menu_.addSeparator();
    QAction* quit = menu_.addAction(QStringLiteral("Quit ") + Brand::name);
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit->setShortcutVisibleInContextMenu(true);
    QObject::connect(quit, &QAction::triggered, quit, [stop = actions.quit] {
        if (stop)
            stop();
    });

    if (!icon_) {
        icon_ = std::make_unique<QSystemTrayIcon>(markIcon());
        icon_->setToolTip(Brand::name);
        icon_->setContextMenu(&menu_);
    }
    icon_->show();
}

std::optional<bool> TrayStatusItem::iconHidden()
{
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return true;
    if (!icon_)
        return std::nullopt;
    const QRect item = icon_->geometry();
    if (!item.isValid())
        return std::nullopt;
    QScreen* screen = QGuiApplication::screenAt(item.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return std::nullopt;
    const QRect frame = screen->geometry();
    // The test wants the panel's edge of the screen as its top: a tray in a bottom panel is measured from the
    // bottom edge, where the screen's own coordinates already grow towards it.
    if (item.center().y() > frame.center().y())
        return MenuBarIcon::isHidden(QRectF(item), QRectF(frame), std::nullopt, std::nullopt);
    const int top = frame.y() + frame.height();
    return MenuBarIcon::isHidden(upward(item, top), upward(frame, top), std::nullopt, std::nullopt);
}

} // namespace mendra
