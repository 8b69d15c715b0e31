/*
 * Checks the animation maths against references worked out separately: a bisection for the easing
 * curve, a numerical integration and the textbook peak for the springs. The functions map progress
 * or seconds to a fraction that starts at 0 and heads for 1, and they read no clock. A spring's
 * settle time links the two forms, since the easing stretches progress from 0 to 1 over it. The
 * status glyph test then follows one animation from its start frame to its end frame.
 */
#include "shell/Motion.h"
#include "shell/StatusGlyphSettle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

using namespace mendra;

TEST(MotionCurve, MatchesTheSamplePoints)
{
    struct Row {
        double x;
        double y;
        double tolerance;
    };
    // Input outside 0 to 1 is clamped, and the ends have tolerance 0 because an animation must
    // start and stop exactly on its values.
    const Row rows[] = {
        {0, 0, 0},         {1, 1, 0},         {-0.5, 0, 0},      {2, 1, 0},         {0.05, 0.029, 1e-3},
        {0.1, 0.156, 1e-3}, {0.2, 0.5, 1e-3}, {0.3, 0.688, 1e-3}, {0.5, 0.878, 1e-3}, {0.7, 0.963, 1e-3},
        {0.9, 0.997, 1e-3},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.x);
        EXPECT_NEAR(Motion::curve(r.x), r.y, r.tolerance);
    }
    // No comparison with NaN holds, so clamping alone would not settle it; the expected result is
    // the start value.
    EXPECT_EQ(Motion::curve(std::numeric_limits<double>::quiet_NaN()), 0.0);
    EXPECT_EQ(Motion::curve(-std::numeric_limits<double>::infinity()), 0.0);
    EXPECT_EQ(Motion::curve(std::numeric_limits<double>::infinity()), 1.0);
}

TEST(MotionCurve, SolvesTheBezierAndRisesMonotonically)
{
    // The answer is y(t) for the t with x(t) = input: check it against an independent fine bisection.
    auto x = [](double t) { return 3 * (1 - t) * (1 - t) * t * 0.2 + t * t * t; };
    // With x above, this is the Bezier with control points (0.2, 0) and (0, 1). At t = 0.5, x is
    // 0.075 + 0.125 = 0.2 and y is 0.375 + 0.125 = 0.5, the sample point of the test before.
    auto y = [](double t) { return 3 * (1 - t) * t * t + t * t * t; };
    double previous = 0;
    for (int i = 1; i < 1000; ++i) {
        const double in = i / 1000.0;
        double lo = 0, hi = 1;
        // Works because x rises with t, so the root stays between lo and hi. 60 halvings narrow
        // the interval to 2^-60.
        for (int k = 0; k < 60; ++k)
            (x((lo + hi) / 2) < in ? lo : hi) = (lo + hi) / 2;
        const double out = Motion::curve(in);
        // Newton stops within 1e-6 on x; y moves up to about 4 times as fast.
        ASSERT_NEAR(out, y((lo + hi) / 2), 1e-5) << in;
        ASSERT_GE(out, previous) << in;
        previous = out;
    }
}

namespace {

// The spring integrated numerically (RK4, unit mass) as an independent reference.
double integratedSpring(const Motion::Spring& s, double seconds)
{
    // Stiffness and damping for unit mass, from the response as the undamped period. The motion
    // starts at rest at 0 and is pulled towards 1.
    const double k = std::pow(2 * std::numbers::pi / s.response, 2);
    const double c = 4 * std::numbers::pi * s.dampingFraction / s.response;
    auto accel = [&](double x, double v) { return -k * (x - 1) - c * v; };
    double x = 0, v = 0;
    const int steps = int(seconds / 1e-5);
    // The step count is cut to a whole number, so the step is recomputed to end exactly at the
    // requested time. A time below 1e-5 would leave no steps.
    const double h = seconds / steps;
    for (int i = 0; i < steps; ++i) {
        const double k1x = v, k1v = accel(x, v);
        const double k2x = v + h / 2 * k1v, k2v = accel(x + h / 2 * k1x, v + h / 2 * k1v);
        const double k3x = v + h / 2 * k2v, k3v = accel(x + h / 2 * k2x, v + h / 2 * k2v);
        const double k4x = v + h * k3v, k4v = accel(x + h * k3x, v + h * k3v);
        x += h / 6 * (k1x + 2 * k2x + 2 * k3x + k4x);
        v += h / 6 * (k1v + 2 * k2v + 2 * k3v + k4v);
    }
    return x;
}

} // namespace

TEST(MotionSpring, FollowsTheSpringEquation)
{
    // The damping fractions lie below, at and above 1, and the spring equation has a different
    // solution for each of these cases.
    const Motion::Spring springs[] = {Motion::pill, {0.4, 1.0, 0}, {0.3, 1.6, 0}, {0.5, 0.3, 0}};
    for (const auto& s : springs) {
        for (double t : {0.01, 0.05, 0.1, 0.2, 0.3, 0.5}) {
            SCOPED_TRACE(testing::Message() << "response " << s.response << " damping " << s.dampingFraction
                                            << " t " << t);
            EXPECT_NEAR(Motion::springValue(s, t), integratedSpring(s, t), 1e-6);
        }
    }
}

TEST(MotionSpring, PillSpringOvershootsSlightlyAndSettles)
{
    const auto& s = Motion::pill;
    EXPECT_EQ(s.response, 0.22);
    EXPECT_EQ(s.dampingFraction, 0.85);
    EXPECT_EQ(Motion::springValue(s, 0), 0.0);
    EXPECT_EQ(Motion::springValue(s, -1), 0.0);

    // The peak of an under-damped step: 1 + exp(-zeta pi / sqrt(1 - zeta^2)) at pi / omega_d.
    const double zeta = s.dampingFraction;
    // The damped frequency is about 15.0 per second, so the peak comes near 0.209 s and overshoots
    // by about 0.6 percent.
    const double wd = 2 * std::numbers::pi / s.response * std::sqrt(1 - zeta * zeta);
    EXPECT_NEAR(Motion::springValue(s, std::numbers::pi / wd), 1 + std::exp(-zeta * std::numbers::pi /
                                                                             std::sqrt(1 - zeta * zeta)),
                1e-12);

    const double settle = Motion::springSettleTime(s);
    EXPECT_GT(settle, 0.25);
    EXPECT_LT(settle, 0.4);
    for (double t = settle; t < settle + 2; t += 0.001)
        ASSERT_LE(std::abs(Motion::springValue(s, t) - 1), 1e-3) << t;
    // Guards against a settle time that is far too long: 0.01 s earlier the spring must still be
    // off by more than half the limit.
    EXPECT_GT(std::abs(Motion::springValue(s, settle - 0.01) - 1), 1e-3 * 0.5);

    EXPECT_EQ(Motion::springEasing(s, settle, 0), 0.0);
    // Exactly 1, although the spring itself may still be 1e-3 away at the settle time.
    EXPECT_EQ(Motion::springEasing(s, settle, 1), 1.0);
    EXPECT_DOUBLE_EQ(Motion::springEasing(s, settle, 0.5), Motion::springValue(s, settle / 2));
}

TEST(StatusGlyphSettle, PlaysOnlyOnScreenWithFullMotion)
{
    EXPECT_FALSE(StatusGlyphSettle::animation(true, true));
    EXPECT_FALSE(StatusGlyphSettle::animation(false, false));
    EXPECT_FALSE(StatusGlyphSettle::animation(true, false));
    const auto a = StatusGlyphSettle::animation(false, true);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->key, "corvane.settle");
    EXPECT_EQ(a->durationSeconds, 0.42);

    EXPECT_EQ(StatusGlyphSettle::frameAt(*a, 0), (StatusGlyphSettle::Frame{3, 0.35}));
    EXPECT_EQ(StatusGlyphSettle::frameAt(*a, 0.42), (StatusGlyphSettle::Frame{0, 1}));
    EXPECT_EQ(StatusGlyphSettle::frameAt(*a, 5), (StatusGlyphSettle::Frame{0, 1}));
    // At 0.2 of the run the curve stands at one half.
    const auto mid = StatusGlyphSettle::frameAt(*a, 0.084);
    // 0.084 / 0.42 is 0.2, where the curve gives 0.5. The offset is then 3 * 0.5 = 1.5 and the
    // opacity 0.35 + 0.65 * 0.5 = 0.675.
    EXPECT_NEAR(mid.translationY, 1.5, 2e-3);
    EXPECT_NEAR(mid.opacity, 0.675, 2e-3);
}
