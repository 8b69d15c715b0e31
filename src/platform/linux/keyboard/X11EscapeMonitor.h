#pragma once
#include "shell/EscapeMonitor.h"
#include "support/Logger.h"

#include <functional>
#include <map>
#include <memory>

typedef union _XEvent XEvent;

namespace mendra {

class X11Connection;

// Escape key-downs anywhere on the X display, this program's windows included, from XInput raw events on a
// private connection: only listened to, never grabbed, so the key still reaches its window. The connection is
// open only while someone watches. GUI thread only.
class X11EscapeMonitor final : public EscapeMonitor {
public:
    explicit X11EscapeMonitor(Logger log);
    ~X11EscapeMonitor() override;

    // Without an X display with XInput 2.2 the watch sees nothing.
    Stop watch(std::function<void()> onEscape) override;

private:
    void receive(XEvent& event);
    void close();

    Logger log_;
    std::unique_ptr<X11Connection> connection_;
    int opcode_ = 0;
    int nextId_ = 1;
    std::map<int, std::function<void()>> watchers_;
    // Stop functions hold this weakly, so a stop after the monitor is gone does nothing.
    std::shared_ptr<X11EscapeMonitor*> self_;
};

} // namespace mendra
