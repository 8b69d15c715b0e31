#include "tray/TrayStatusItem.h"

#include "shell/Brand.h"
#include "shell/MenuBarIcon.h"
#include "tray/TrayGlyph.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QScreen>

namespace mendra {

namespace {

// A rectangle of the screen's top-left space in a space whose y grows upwards, flipped about `top`.
QRectF upward(const QRect& rect, int top)
{
    return QRectF(rect.x(), top - (rect.y() + rect.height()), rect.width(), rect.height());
}

// Titles are shown as given: an ampersand is no mnemonic.
QString literal(const QString& title)
{
    QString text = title;
    return text.replace(u'&', QStringLiteral("&&"));
}

// Where a row's action keeps its place in the menu: the row's index, then the index in its submenu.
constexpr const char* pathProperty = "mendraPath";

// The settle's frames come this often (about 12 over the animation).
constexpr int settleFrameMs = 35;

// `menuKeysAct`: the menu is drawn by the program, where the keys that act only in an open menu do.
void showKey(QAction& action, const StatusMenuEntry& row, bool menuKeysAct)
{
    const QString key = row.menuKey && !menuKeysAct ? QString() : row.shortcut;
    action.setShortcut(QKeySequence::fromString(key, QKeySequence::PortableText));
    action.setShortcutVisibleInContextMenu(!key.isEmpty());
}

void apply(QAction& action, const StatusMenuEntry& row, bool menuKeysAct)
{
    if (row.kind == StatusMenuEntry::Kind::separator) {
        action.setVisible(row.visible);
        return;
    }
    action.setText(literal(row.title));
    action.setVisible(row.visible);
    action.setEnabled(row.enabled);
    action.setCheckable(row.checkable);
    action.setChecked(row.checked);
    showKey(action, row, menuKeysAct);
}

} // namespace

void TrayStatusItem::ShortcutMenu::keyPressEvent(QKeyEvent* event)
{
    // The keys shown beside the rows act while the menu is open, as they would in a menu bar.
    const QKeySequence pressed(event->keyCombination());
    QMenu* root = this;
    while (auto* parent = qobject_cast<QMenu*>(root->parentWidget()))
        root = parent;
    if (QAction* action = shortcutIn(*root, pressed)) {
        root->hide();
        action->trigger();
        return;
    }
    QMenu::keyPressEvent(event);
}

QAction* TrayStatusItem::ShortcutMenu::shortcutIn(const QMenu& menu, const QKeySequence& pressed)
{
    for (QAction* action : menu.actions()) {
        if (!action->isVisible() || !action->isEnabled())
            continue;
        if (QMenu* sub = action->menu()) {
            if (QAction* found = shortcutIn(*sub, pressed))
                return found;
        } else if (!action->shortcut().isEmpty() && action->shortcut() == pressed) {
            return action;
        }
    }
    return nullptr;
}

TrayStatusItem::TrayStatusItem(QIcon mark, const ReduceMotionSetting& motion, std::function<bool()> trayAvailable)
    : mark_(std::move(mark)), motion_(motion), trayAvailable_(std::move(trayAvailable))
{
    settle_.setInterval(settleFrameMs);
    QObject::connect(&settle_, &QTimer::timeout, &menu_, [this] { settleStep(); });
}

TrayStatusItem::~TrayStatusItem() = default;

void TrayStatusItem::build(Handlers handlers)
{
    handlers_ = std::move(handlers);
    QObject::connect(&menu_, &QMenu::aboutToShow, &menu_, [this] {
        if (handlers_.aboutToShow)
            handlers_.aboutToShow();
    });
    if (icon_)
        return;
    icon_ = std::make_unique<QSystemTrayIcon>(TrayGlyph::icon(mark_));
    icon_->setToolTip(Brand::name);
    icon_->setContextMenu(&menu_);
    // Rows set before the icon was there showed their keys as in the program's own menu.
    showKeys(menu_, rows_);
    // A click on the icon opens the menu, as a right click does; that menu is the program's own, drawn by Qt.
    QObject::connect(icon_.get(), &QSystemTrayIcon::activated, &menu_, [this](QSystemTrayIcon::ActivationReason why) {
        if (why != QSystemTrayIcon::Trigger || menu_.isVisible())
            return;
        setOwnPopup(true);
        menu_.popup(QCursor::pos());
    });
    QObject::connect(&menu_, &QMenu::aboutToHide, &menu_, [this] { setOwnPopup(false); });
    icon_->show();
}

bool TrayStatusItem::desktopDrawsMenu()
{
    // Exported to a StatusNotifierItem host, the menu has a platform menu; in an XEmbed tray Qt pops it up itself.
    return menu_.platformMenu() != nullptr;
}

bool TrayStatusItem::menuKeysAct()
{
    return ownPopup_ || !desktopDrawsMenu();
}

void TrayStatusItem::setOwnPopup(bool own)
{
    if (own == ownPopup_)
        return;
    ownPopup_ = own;
    showKeys(menu_, rows_);
}

void TrayStatusItem::showKeys(QMenu& menu, const QList<StatusMenuEntry>& rows)
{
    const QList<QAction*> actions = menu.actions();
    for (qsizetype i = 0; i < rows.size() && i < actions.size(); ++i) {
        if (rows[i].kind == StatusMenuEntry::Kind::item)
            showKey(*actions[i], rows[i], menuKeysAct());
        if (QMenu* sub = actions[i]->menu())
            showKeys(*sub, rows[i].children);
    }
}

void TrayStatusItem::setMenu(const QList<StatusMenuEntry>& rows)
{
    const bool sameShape = mendra::sameShape(rows_, rows) && !menu_.actions().isEmpty();
    rows_ = rows;
    if (sameShape) {
        update(menu_, rows_);
        return;
    }
    menu_.clear();
    fill(menu_, rows_, {});
}

void TrayStatusItem::fill(QMenu& menu, const QList<StatusMenuEntry>& rows, const QList<int>& path)
{
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const StatusMenuEntry& row = rows[i];
        const QList<int> here = path + QList<int>{int(i)};
        QAction* action = nullptr;
        switch (row.kind) {
        case StatusMenuEntry::Kind::separator:
            action = menu.addSeparator();
            break;
        case StatusMenuEntry::Kind::submenu: {
            auto* sub = new ShortcutMenu(&menu);
            sub->setTitle(literal(row.title));
            fill(*sub, row.children, here);
            action = menu.addMenu(sub);
            break;
        }
        case StatusMenuEntry::Kind::item:
            action = menu.addAction(QString());
            action->setProperty(pathProperty, QVariant::fromValue(here));
            QObject::connect(action, &QAction::triggered, &menu_, [this, action] { chosen(action); });
            break;
        }
        apply(*action, row, menuKeysAct());
    }
}

void TrayStatusItem::update(QMenu& menu, const QList<StatusMenuEntry>& rows)
{
    const QList<QAction*> actions = menu.actions();
    for (qsizetype i = 0; i < rows.size() && i < actions.size(); ++i) {
        apply(*actions[i], rows[i], menuKeysAct());
        if (QMenu* sub = actions[i]->menu())
            update(*sub, rows[i].children);
    }
}

const StatusMenuEntry* TrayStatusItem::entryAt(const QList<int>& path) const
{
    const QList<StatusMenuEntry>* rows = &rows_;
    const StatusMenuEntry* entry = nullptr;
    for (const int index : path) {
        if (index < 0 || index >= rows->size())
            return nullptr;
        entry = &(*rows)[index];
        rows = &entry->children;
    }
    return entry;
}

void TrayStatusItem::chosen(QAction* action)
{
    const StatusMenuEntry* entry = entryAt(action->property(pathProperty).value<QList<int>>());
    if (!entry)
        return;
    // A checkable action flips its own mark when triggered; the mark follows the preference instead.
    action->setChecked(entry->checked);
    const StatusMenuEntry row = *entry; // the handler may set new rows
    if (handlers_.chosen)
        handlers_.chosen(row);
}

void TrayStatusItem::playSettle()
{
    const bool onScreen = icon_ && icon_->isVisible() && !iconHidden().value_or(false);
    if (!StatusGlyphSettle::animation(motion_.reduceMotion(), onScreen))
        return;
    // A second fix during the settle starts it again.
    settleClock_.start();
    settleStep();
    settle_.start();
}

void TrayStatusItem::settleStep()
{
    const StatusGlyphSettle::Animation animation;
    const double seconds = settleClock_.elapsed() / 1000.0;
    if (!icon_ || seconds >= animation.durationSeconds) {
        settle_.stop();
        if (icon_)
            icon_->setIcon(TrayGlyph::icon(mark_));
        return;
    }
    icon_->setIcon(TrayGlyph::icon(mark_, StatusGlyphSettle::frameAt(animation, seconds)));
}

std::optional<bool> TrayStatusItem::iconHidden()
{
    if (!trayAvailable_())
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
