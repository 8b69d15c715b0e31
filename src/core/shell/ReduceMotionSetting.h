#pragma once

namespace mendra {

// The desktop's "reduce motion" accessibility setting: springs and transitions become plain fades or none, and
// drawn animations show their final frame. Read on every use; the user may change it at any time.
class ReduceMotionSetting {
public:
    virtual ~ReduceMotionSetting() = default;
    virtual bool reduceMotion() const = 0;
};

} // namespace mendra
