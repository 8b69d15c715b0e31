#pragma once
#include "shell/EscapeMonitor.h"

#include <map>

namespace mendra::fakes {

// Escape presses played by the test reach the watches in force.
class FakeEscapeMonitor final : public EscapeMonitor {
public:
    Stop watch(std::function<void()> onEscape) override
    {
        const int id = next++;
        watches.emplace(id, std::move(onEscape));
        ++started;
        return [this, id] { watches.erase(id); };
    }

    void press()
    {
        auto current = watches;
        for (auto& [id, handler] : current)
            handler();
    }

    std::map<int, std::function<void()>> watches;
    int started = 0;
    int next = 1;
};

} // namespace mendra::fakes
