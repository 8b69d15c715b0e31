#pragma once

// The motion vocabulary shared by every animated view: the one easing curve and the springs.
namespace mendra::Motion {

// A timing curve: the cubic Bezier from (0, 0) to (1, 1) with control points (x1, y1) and (x2, y2).
struct Bezier {
    double x1, y1, x2, y2;
};

// The curve's value at x; the input is clamped to 0...1 and not-a-number counts as 0.
double cubicBezier(const Bezier& curve, double x);

inline constexpr Bezier curveBezier{0.2, 0, 0, 1};
inline constexpr Bezier easeOutBezier{0, 0, 0.58, 1};

// The easing of every drawn-in animation, curveBezier.
double curve(double x);
// The plain ease-out of short flicks, easeOutBezier.
double easeOut(double x);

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
