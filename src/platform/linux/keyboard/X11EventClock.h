#pragma once
#include <QtGlobal>

#include <chrono>
#include <optional>

namespace mendra {

// The X server's event times as seconds, and the server's clock now. Event times are 32-bit milliseconds that
// wrap after 49 days; they are unwrapped here. The server's clock now is read from the local monotonic clock
// with the smallest offset seen between an event's time and its arrival, which is never later than the truth.
class X11EventClock {
public:
    using Local = std::chrono::steady_clock::time_point;

    // The event's time in seconds; `arrived` is when it was read.
    double seconds(quint32 serverMs, Local arrived);
    // The server's clock at `localNow`, in seconds.
    double now(Local localNow) const;
    double now() const { return now(std::chrono::steady_clock::now()); }

private:
    static double localSeconds(Local time);

    std::optional<quint32> lastRaw_;
    qint64 lastMs_ = 0;
    std::optional<double> offset_; // local seconds minus server seconds
};

} // namespace mendra
