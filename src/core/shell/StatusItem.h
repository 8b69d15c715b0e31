#pragma once
#include <functional>
#include <optional>

namespace mendra {

// The program's icon in the desktop's status area and its menu.
class StatusItem {
public:
    struct Actions {
        std::function<void()> fixSelection;
        std::function<void()> quit;
    };

    virtual ~StatusItem() = default;
    virtual void build(Actions actions) = 0;
    // The glyph's settle after a fix landed.
    virtual void playSettle() = 0;
    // Whether the icon cannot be seen (no status area, or off screen); nothing when that cannot be told.
    virtual std::optional<bool> iconHidden() = 0;
};

} // namespace mendra
