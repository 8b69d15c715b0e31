#pragma once
#include <QRectF>

#include <optional>

namespace mendra {

// Whether the status icon can be seen at all.
namespace MenuBarIcon {

// Every rectangle in one global space whose y grows upwards (QRectF's y() is the minimum y, bottom() the
// maximum). True when the item lies off either side of the screen, more than two of its heights below the
// screen's top, or over the gap between the two notch areas. An item that cannot be measured is not hidden.
bool isHidden(const std::optional<QRectF>& item, const std::optional<QRectF>& screen,
              const std::optional<QRectF>& notchLeft, const std::optional<QRectF>& notchRight);

} // namespace MenuBarIcon
} // namespace mendra
