#pragma once
#include "capture/CaretLocator.h"

namespace mendra {

// The application's screens as the placement sees them, the primary one first.
QList<ScreenArea> screenAreas();

} // namespace mendra
