#pragma once
#include "setup/KeyProbe.h"

#include <QSet>
#include <QStringList>

namespace mendra::fakes {

// A key probe the test speaks for: it keeps the handlers it was started with and a clock the test sets, and
// swallows key-ups as a real probe does.
class FakeKeyProbe final : public KeyProbe {
public:
    bool start(Handlers given) override
    {
        calls.append(QStringLiteral("start"));
        if (!canStart)
            return false;
        handlers = std::move(given);
        running = true;
        return true;
    }
    void stop() override
    {
        calls.append(QStringLiteral("stop"));
        running = false;
    }
    bool isRunning() const override { return running; }
    double now() const override { return clock ? clock() : 0; }
    bool desktopHolds(quint16 code) override { return held.contains(code); }

    // A key-down as the probe reports it; answers whether it was swallowed.
    bool keyDown(quint16 code, EventFlags flags = 0, bool isRepeat = false,
                 const std::optional<QString>& characters = std::nullopt, qint16 kbdType = 40)
    {
        const bool claimed = handlers.onKeyDown(code, flags, isRepeat, characters, kbdType);
        claimedKey.down(code, claimed);
        return claimed;
    }
    bool keyUp(quint16 code) { return claimedKey.up(code); }
    void flags(quint16 code, EventFlags flags, double at, qint16 kbdType = 40)
    {
        handlers.onFlags(code, flags, kbdType, at);
    }
    void mouseDown() { handlers.onInterrupt(); }

    bool canStart = true;
    QSet<quint16> held; // the keys another program holds
    bool running = false;
    Handlers handlers;
    ClaimedKey claimedKey;
    std::function<double()> clock;
    QStringList calls;
};

} // namespace mendra::fakes
