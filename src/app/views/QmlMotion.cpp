/*
 * Makes the Motion functions usable as QEasingCurve values for QML animations. The pill's curve
 * and its duration rest on the same settle time, so a view must use them together.
 */
#include "views/QmlMotion.h"

#include "shell/Motion.h"

#include <cmath>

namespace mendra {

namespace {

double pillSettleSeconds()
{
    // Computed once, at the first use, since the easing function asks for it on every animation
    // step.
    static const double seconds = Motion::springSettleTime(Motion::pill);
    return seconds;
}

// QEasingCurve takes a plain function pointer, which can carry no state, so the spring and its
// time are fixed in here.
qreal pillSpring(qreal p)
{
    return Motion::springEasing(Motion::pill, pillSettleSeconds(), p);
}

qreal curveFunction(qreal p)
{
    return Motion::curve(p);
}

} // namespace

double QmlMotion::curve(double x)
{
    return Motion::curve(x);
}

QEasingCurve QmlMotion::pillEasing()
{
    QEasingCurve easing;
    easing.setCustomType(&pillSpring);
    return easing;
}

int QmlMotion::pillDuration()
{
    // Seconds to whole milliseconds, rounded and not cut off: 0.4567 s gives 457.
    return int(std::lround(pillSettleSeconds() * 1000));
}

QEasingCurve QmlMotion::curveEasing()
{
    QEasingCurve easing;
    easing.setCustomType(&curveFunction);
    return easing;
}

} // namespace mendra
