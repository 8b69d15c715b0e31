#pragma once
#include "triggers/DoubleTapDetector.h"
#include "triggers/Trigger.h"

#include <functional>
#include <optional>

namespace mendra {

// Owns the double-tap detector of the Option and Command double-tap triggers while one is installed, and
// starts a fix when it fires.
class TapDispatcher {
public:
    explicit TapDispatcher(std::function<void()> onFire) : onFire_(std::move(onFire)) {}

    // A fresh detector for that modifier: idle, nothing held.
    void start(TapModifier modifier) { detector_.emplace(modifier); }
    void stop() { detector_.reset(); }
    // Feeds the detector; a fire calls back at once, on this thread.
    void receive(const TapEvent& event);

    const std::optional<DoubleTapDetector>& detector() const { return detector_; }

private:
    std::optional<DoubleTapDetector> detector_;
    std::function<void()> onFire_;
};

} // namespace mendra
