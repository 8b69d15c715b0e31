#pragma once
#include "triggers/Trigger.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

namespace mendra {

// The listener of the setup's shortcut step: it hears key-downs wherever they are typed (and may keep those setup
// claims from the setup window), changes of the modifier keys, and mouse presses. GUI thread only.
class KeyProbe {
public:
    struct Handlers {
        // Key code, flags word, repeat, what the key types, keyboard type; answers whether setup claims the key.
        std::function<bool(quint16, EventFlags, bool, const std::optional<QString>&, qint16)> onKeyDown =
            [](quint16, EventFlags, bool, const std::optional<QString>&, qint16) { return false; };
        // Key code, flags word, keyboard type, the event's time on the probe's clock.
        std::function<void(quint16, EventFlags, qint16, double)> onFlags = [](quint16, EventFlags, qint16, double) {};
        std::function<void()> onInterrupt = [] {};
    };

    virtual ~KeyProbe() = default;
    // Starts listening, or keeps listening, with these handlers; false when it cannot listen.
    virtual bool start(Handlers handlers) = 0;
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;
    // Now, in seconds, on the clock of the events' times.
    virtual double now() const = 0;
    // Another program of the desktop holds the key of this code alone, without modifiers, so that it never reaches
    // a press trigger on it. False when that cannot be told.
    virtual bool desktopHolds(quint16 code) = 0;
};

// The key-up a probe swallows: that of the last key-down setup claimed, so a claimed key never half-arrives.
class ClaimedKey {
public:
    void down(quint16 code, bool claimed)
    {
        if (claimed)
            code_ = code;
    }
    // True when this key-up belongs to the claimed key-down; the claim is then spent.
    bool up(quint16 code)
    {
        if (code_ != code)
            return false;
        code_.reset();
        return true;
    }

private:
    std::optional<quint16> code_;
};

} // namespace mendra
