#include "accessibility/AtspiCopyMenu.h"

#include "accessibility/AtspiConnection.h"
#include "accessibility/AtspiTreeWalk.h"

#include <QElapsedTimer>
#include <QRegularExpression>

#include <atspi/atspi.h>

#include <algorithm>

namespace mendra::AtspiCopyMenu {

namespace {

// A window's menu bar sits near its top; an application's menus hold a few hundred items at most, and the
// Edit menu comes early.
constexpr int barSearchNodes = 400;
constexpr int barSearchDepth = 8;
constexpr int menuSearchNodes = 800;
constexpr int menuSearchDepth = 6;
constexpr int searchMs = 2000;

bool isControl(const QString& modifier)
{
    return modifier == QLatin1String("primary") || modifier == QLatin1String("control")
        || modifier == QLatin1String("ctrl") || modifier == QLatin1String("ctl");
}

// One accelerator: GTK's "<Primary>c" or Qt's "Ctrl+C".
bool isCopyAccelerator(QString accelerator)
{
    accelerator = accelerator.trimmed().toLower();
    static const QRegularExpression gtk(QStringLiteral("^((?:<[a-z0-9_]+>)+)([a-z0-9]+)$"));
    if (const auto match = gtk.match(accelerator); match.hasMatch()) {
        const QString modifiers = match.captured(1);
        const QStringList names = modifiers.mid(1, modifiers.size() - 2).split(QStringLiteral("><"));
        return match.captured(2) == QLatin1String("c") && names.size() == 1 && isControl(names.first());
    }
    const QStringList parts = accelerator.split(QLatin1Char('+'));
    return parts.size() == 2 && isControl(parts[0].trimmed()) && parts[1].trimmed() == QLatin1String("c");
}

bool usable(const AtspiElement& node)
{
    const auto states = node.states();
    return states && states->has(ATSPI_STATE_ENABLED) && states->has(ATSPI_STATE_SENSITIVE);
}

// The index of the item's action that copies; nothing for another item or a disabled one.
std::optional<int> copyAction(const AtspiElement& item)
{
    const int count = item.actionCount();
    if (count == 0)
        return std::nullopt; // GTK lists no action on a disabled item
    std::optional<int> found;
    for (int i = 0; i < count && !found; ++i) {
        if (isCopyBinding(item.actionKeyBinding(i).value_or(QString())))
            found = i;
    }
    if (!found && isCopyIdentifier(item.accessibleId().value_or(QString())))
        found = 0;
    if (found && !usable(item))
        return std::nullopt;
    return found;
}

} // namespace

bool isCopyBinding(const QString& keys)
{
    // GTK writes the mnemonic, the menu path and the accelerator, separated by ';'.
    const QStringList parts = keys.split(QLatin1Char(';'));
    return std::any_of(parts.begin(), parts.end(), [](const QString& part) { return isCopyAccelerator(part); });
}

bool isCopyIdentifier(const QString& id)
{
    const QString name = id.trimmed().toLower();
    if (name.isEmpty())
        return false;
    const QString last = name.section(QLatin1Char('.'), -1);
    return last == QLatin1String("copy") || last == QLatin1String("edit-copy");
}

std::optional<Item> find(const AtspiElement& application)
{
    if (!application)
        return std::nullopt;
    MessagingTimeout bound(MessagingTimeout::boxReadMs);
    QElapsedTimer clock;
    clock.start();
    const auto windows = application.children(AtspiWalkLimits::childLimit);
    if (!windows)
        return std::nullopt;
    using Walk = AtspiTreeWalk<AtspiElement, bool>;

    // The menu bars of the active window, breadth first over what is showing.
    QList<AtspiElement> bars;
    Walk barWalk({.nodes = barSearchNodes,
                  .depth = barSearchDepth,
                  .ms = searchMs,
                  .order = AtspiWalkLimits::Order::breadthFirst,
                  .lookParts = AtspiElement::lookRole});
    for (const AtspiElement& window : *windows) {
        const auto states = window.states();
        if (!states || !states->has(ATSPI_STATE_ACTIVE))
            continue;
        barWalk.walk(window, true, [&bars](const AtspiElement& node, int, const AtspiElement::Look& look, bool&) {
            if (look.role == ATSPI_ROLE_MENU_BAR) {
                bars.append(node);
                return Walk::Next::over;
            }
            return look.states->has(ATSPI_STATE_SHOWING) ? Walk::Next::below : Walk::Next::over;
        });
    }

    // Their menus and items, open or not, breadth first: the items of every top menu come before submenus.
    const qint64 spent = clock.elapsed();
    Walk menuWalk({.nodes = menuSearchNodes,
                   .depth = menuSearchDepth,
                   .ms = int(std::max<qint64>(0, searchMs - spent)),
                   .order = AtspiWalkLimits::Order::breadthFirst,
                   .lookParts = AtspiElement::lookRole});
    std::optional<Item> found;
    for (const AtspiElement& bar : std::as_const(bars)) {
        menuWalk.walk(bar, true, [&found](const AtspiElement& node, int depth, const AtspiElement::Look& look, bool&) {
            const auto role = look.role;
            if (depth > 0 && role == ATSPI_ROLE_MENU_ITEM) {
                if (const auto action = copyAction(node)) {
                    found = Item{node, *action};
                    return Walk::Next::stop;
                }
            }
            // Qt puts a menu under its bar item as a popup menu.
            const bool menuish = role == ATSPI_ROLE_MENU || role == ATSPI_ROLE_MENU_ITEM || role == ATSPI_ROLE_POPUP_MENU;
            return depth > 0 && !menuish ? Walk::Next::over : Walk::Next::below;
        });
        if (found)
            break;
    }
    return found;
}

} // namespace mendra::AtspiCopyMenu
