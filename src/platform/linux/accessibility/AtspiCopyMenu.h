#pragma once
#include "accessibility/AtspiElement.h"

#include <QString>

#include <optional>

namespace mendra {

// The Copy command of an application's menu bar, found over the accessibility bus. Menu labels are translated,
// so an item is known by its keyboard accelerator (Ctrl+C) or by an identifier naming the copy action, never
// by its label. A menu need not be open for its items to be found and clicked.
namespace AtspiCopyMenu {

// A menu item and the index of the action that clicks it.
struct Item {
    AtspiElement element;
    int action = 0;
};

// Whether keys, as a toolkit writes them for an action ("c;<Alt>e:c;<Primary>c", "<Control>c", "Ctrl+C"), hold
// the accelerator Ctrl+C and nothing more: no Shift, no Alt, no other key.
bool isCopyBinding(const QString& keys);
// Whether an object identifier names the copy action ("edit-copy", "app.copy").
bool isCopyIdentifier(const QString& id);

// The enabled Copy item in the menu bars of the application's active window. The walks are bounded in nodes,
// children and time and never go below a node that manages its descendants (AtspiTreeWalk); nothing when there is no such item (a disabled Copy, as with nothing selected, is not taken). GUI
// thread only, while connected.
std::optional<Item> find(const AtspiElement& application);

} // namespace AtspiCopyMenu
} // namespace mendra
