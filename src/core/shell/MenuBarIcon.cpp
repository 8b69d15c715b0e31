/*
 * Tests the icon's rectangle against the screen and the notch, answering "not hidden" whenever a
 * needed measure is missing.
 */
#include "shell/MenuBarIcon.h"

namespace mendra::MenuBarIcon {

namespace {
// The rectangle's extremes in the upward-growing space; comparisons with NaN stay false.
double minX(const QRectF& r) { return r.x(); }
double maxX(const QRectF& r) { return r.x() + r.width(); }
double maxY(const QRectF& r) { return r.y() + r.height(); }
} // namespace

bool isHidden(const std::optional<QRectF>& item, const std::optional<QRectF>& screen,
              const std::optional<QRectF>& notchLeft, const std::optional<QRectF>& notchRight)
{
    if (!item || !screen)
        return false;
    // Written as a negated test so that not-a-number also counts as unmeasured.
    if (!(item->width() > 0) || !(item->height() > 0))
        return false;
    if (minX(*item) < minX(*screen))
        return true;
    if (maxX(*item) > maxX(*screen))
        return true;
    // An item 24 high on a screen whose top is at 900 is hidden once its own top is below 852.
    if (maxY(*item) < maxY(*screen) - 2 * item->height())
        return true;
    if (!notchLeft || !notchRight)
        return false;
    // Areas that touch or overlap leave no gap to hide behind.
    if (!(minX(*notchRight) > maxX(*notchLeft)))
        return false;
    return maxX(*item) > maxX(*notchLeft) && minX(*item) < minX(*notchRight);
}

} // namespace mendra::MenuBarIcon
