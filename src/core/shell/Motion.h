#pragma once

// The motion vocabulary shared by every animated view: the one easing curve and the springs.
namespace mendra::Motion {

// The easing of every drawn-in animation: the cubic Bezier from (0, 0) to (1, 1) with control points (0.2, 0) and
// (0, 1). The input is clamped to 0...1; not-a-number counts as 0.
double curve(double x);

// A spring as response (seconds of one undamped period) and damping fraction (1 is critically damped).
struct Spring {
    double response = 0.5;
    double dampingFraction = 0.825;
    double blendDuration = 0;
    bool operator==(const Spring&) const = default;
};

// The pill's state changes.
inline constexpr Spring pill{0.22, 0.85, 0};

// Where a unit-mass spring released at rest at 0 stands t seconds later on its way to 1.
double springValue(const Spring& spring, double t);

// Seconds after which the spring stays within `tolerance` of its target for good.
double springSettleTime(const Spring& spring, double tolerance = 1e-3);

// The spring as an easing of progress p in 0...1 of an animation lasting `duration` seconds (its settle time):
// exactly 0 at 0 and 1 at 1.
double springEasing(const Spring& spring, double duration, double p);

} // namespace mendra::Motion
