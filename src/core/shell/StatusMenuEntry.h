#pragma once
#include <QList>
#include <QString>

namespace mendra {

// What choosing a row of the status menu does.
enum class StatusMenuAction {
    none,
    showHome,
    togglePause,
    menuFix,
    menuAddWord,
    pickLanguage, // the row's `represented` names the language
    showSettings,
    openLoginItems,
    toggleLogin,
    showOnboarding,
    quit,
};

// One row of the status menu as the status item shows it: an item, a separator, or an item with a submenu.
// The menu's shape never changes once built; refreshes change titles, marks, shown keys and hidden flags.
struct StatusMenuEntry {
    enum class Kind { item, separator, submenu };

    Kind kind = Kind::item;
    QString title;
    StatusMenuAction action = StatusMenuAction::none;
    QString represented;  // the row's value for its action (a language code)
    QString shortcut;     // the key shown beside the title, in Qt's portable form ("Ctrl+Q")
    // The key acts only while the program's own menu is open (Ctrl+, and Ctrl+Q), not everywhere as the fix
    // shortcut does; a menu the desktop draws for the program does not show it.
    bool menuKey = false;
    bool visible = true;
    bool enabled = true;
    bool checkable = false;
    bool checked = false;
    QList<StatusMenuEntry> children; // the submenu's rows

    static StatusMenuEntry separator() { return {Kind::separator}; }

    // Same kind, and the same shape of children, in the same order.
    bool sameShape(const StatusMenuEntry& other) const;

    bool operator==(const StatusMenuEntry& other) const;
};

bool operator==(const QList<StatusMenuEntry>& a, const QList<StatusMenuEntry>& b);

// The rows of two menus have the same shape, one by one.
bool sameShape(const QList<StatusMenuEntry>& a, const QList<StatusMenuEntry>& b);

} // namespace mendra
