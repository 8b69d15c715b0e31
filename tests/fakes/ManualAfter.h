#pragma once
#include <QList>

#include <algorithm>
#include <functional>
#include <utility>

namespace mendra::fakes {

// Delayed work held on a manual clock: nothing runs until the test runs it or moves the clock past its time.
struct ManualAfter {
    struct Pending {
        double at;
        std::function<void()> work;
    };

    double now = 0;
    QList<double> delays; // every delay asked for, in order
    QList<Pending> pending;

    std::function<void(double, std::function<void()>)> function()
    {
        return [this](double seconds, std::function<void()> work) {
            delays.append(seconds);
            pending.append({now + seconds, std::move(work)});
        };
    }
    // The clock, for the code under test.
    std::function<double()> clock()
    {
        return [this] { return now; };
    }

    // Runs everything pending now, whatever its time; work scheduled meanwhile waits.
    void runAll()
    {
        const auto due = std::exchange(pending, {});
        for (const auto& item : due)
            item.work();
    }

    // Moves the clock to `time`, running each piece of work whose time has come, earliest first, with the clock
    // at its time.
    void advanceTo(double time)
    {
        for (;;) {
            const auto next = std::min_element(pending.begin(), pending.end(),
                                               [](const Pending& a, const Pending& b) { return a.at < b.at; });
            if (next == pending.end() || next->at > time)
                break;
            const Pending item = *next;
            pending.erase(next);
            now = std::max(now, item.at);
            item.work();
        }
        now = std::max(now, time);
    }
};

} // namespace mendra::fakes
