#pragma once
#include <QString>

#include <optional>

namespace mendra {

class X11Display;

// The session's accessibility bus as the org.a11y.Bus service describes it: where the bus is and whether
// accessibility is switched on (org.a11y.Status.IsEnabled). Every call on the session bus waits at most
// `timeoutMs`; a missing or silent service reads as nothing.
class AccessibilityBus {
public:
    explicit AccessibilityBus(const X11Display* display, int timeoutMs = 300)
        : display_(display), timeoutMs_(timeoutMs)
    {
    }

    // AT_SPI_BUS_ADDRESS, else the display's AT_SPI_BUS property, else the answer of org.a11y.Bus.
    std::optional<QString> address() const;
    std::optional<bool> isEnabled() const;
    // Switches accessibility on or off for the session; applications that start later see it. True when the
    // service took the change.
    bool setEnabled(bool enabled) const;

private:
    const X11Display* display_;
    int timeoutMs_;
};

} // namespace mendra
