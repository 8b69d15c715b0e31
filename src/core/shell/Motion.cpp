#include "shell/Motion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace mendra::Motion {

namespace {

// One coordinate of a cubic Bezier from 0 to 1 with control values a and b, and its slope.
double bezier(double a, double b, double t)
{
    const double u = 1 - t;
    return 3 * u * u * t * a + 3 * u * t * t * b + t * t * t;
}

double bezierSlope(double a, double b, double t)
{
    const double u = 1 - t;
    return 3 * u * u * a + 6 * u * t * (b - a) + 3 * t * t * (1 - b);
}

} // namespace

double cubicBezier(const Bezier& curve, double input)
{
    const double x = std::isnan(input) ? 0.0 : std::clamp(input, 0.0, 1.0);
    if (x == 0.0 || x == 1.0)
        return x;

    double t = x;
    for (int i = 0; i < 8; ++i) {
        const double e = bezier(curve.x1, curve.x2, t) - x;
        if (std::abs(e) < 1e-6)
            return bezier(curve.y1, curve.y2, t);
        const double slope = bezierSlope(curve.x1, curve.x2, t);
        if (std::abs(slope) < 1e-6)
            break;
        t -= e / slope;
    }

    // Newton failed to settle: bisect, starting again from the input.
    double lo = 0, hi = 1;
    t = x;
    for (int i = 0; i < 40; ++i) {
        const double xt = bezier(curve.x1, curve.x2, t);
        if (std::abs(xt - x) < 1e-7)
            break;
        if (x > xt)
            lo = t;
        else
            hi = t;
        t = (lo + hi) / 2;
    }
    return bezier(curve.y1, curve.y2, t);
}

double curve(double input)
{
    return cubicBezier(curveBezier, input);
}

double easeOut(double input)
{
    return cubicBezier(easeOutBezier, input);
}

double springValue(const Spring& spring, double t)
{
    if (t <= 0)
        return 0;
    if (spring.response <= 0)
        return 1;
    // Unit mass: stiffness (2 pi / response)^2, damping 4 pi zeta / response.
    const double w0 = 2 * std::numbers::pi / spring.response;
    const double zeta = std::max(0.0, spring.dampingFraction);
    if (zeta < 1) {
        const double wd = w0 * std::sqrt(1 - zeta * zeta);
        return 1 - std::exp(-zeta * w0 * t) * (std::cos(wd * t) + zeta * w0 / wd * std::sin(wd * t));
    }
    if (zeta == 1)
        return 1 - std::exp(-w0 * t) * (1 + w0 * t);
    const double s = w0 * std::sqrt(zeta * zeta - 1);
    const double r1 = -zeta * w0 + s; // the slow root
    const double r2 = -zeta * w0 - s;
    // x(0) = 0 and x'(0) = 0 for x = 1 + a e^(r1 t) + b e^(r2 t).
    const double a = r2 / (r1 - r2);
    const double b = -r1 / (r1 - r2);
    return 1 + a * std::exp(r1 * t) + b * std::exp(r2 * t);
}

double springSettleTime(const Spring& spring, double tolerance)
{
    // Scan in 1 ms steps for the last moment outside the band; ten seconds bound every spring the views use.
    constexpr double step = 0.001;
    constexpr int steps = 10000;
    double last = 0;
    for (int i = 1; i <= steps; ++i) {
        const double t = i * step;
        if (std::abs(springValue(spring, t) - 1) > tolerance)
            last = t;
    }
    return last + step;
}

double springEasing(const Spring& spring, double duration, double p)
{
    if (!(p > 0))
        return 0;
    if (p >= 1)
        return 1;
    return springValue(spring, p * duration);
}

} // namespace mendra::Motion
