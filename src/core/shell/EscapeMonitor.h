#pragma once
#include <functional>

namespace mendra {

// Sees Escape pressed anywhere on the desktop, this program's windows included, without taking the key from
// the window it goes to. Watches only while asked to, so nothing listens between fixes.
class EscapeMonitor {
public:
    using Stop = std::function<void()>;

    virtual ~EscapeMonitor() = default;
    // Calls `onEscape` on the GUI thread for every Escape key-down until the returned function is called.
    virtual Stop watch(std::function<void()> onEscape) = 0;
};

} // namespace mendra
