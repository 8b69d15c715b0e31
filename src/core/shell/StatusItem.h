#pragma once
#include "shell/StatusMenuEntry.h"

#include <QList>

#include <functional>
#include <optional>

namespace mendra {

// The program's icon in the desktop's status area and its menu. GUI thread only.
class StatusItem {
public:
    struct Handlers {
        // The menu is about to open (where the desktop says so: some trays never do).
        std::function<void()> aboutToShow;
        // The user chose a row; the entry as last given to setMenu.
        std::function<void(const StatusMenuEntry&)> chosen;
    };

    virtual ~StatusItem() = default;
    // Puts the icon up; the handlers live as long as the item.
    virtual void build(Handlers handlers) = 0;
    // The menu's rows. Rows of the shape already shown are changed in place.
    virtual void setMenu(const QList<StatusMenuEntry>& rows) = 0;
    // The glyph's settle after a fix landed.
    virtual void playSettle() = 0;
    // Whether the icon cannot be seen (no status area, or off screen); nothing when that cannot be told.
    virtual std::optional<bool> iconHidden() = 0;
};

} // namespace mendra
