#pragma once
#include "capture/CaretLocator.h"

#include <functional>

namespace mendra {

class AtspiFocus;

// Finds the selection, or the caret, of the focused text box on screen through the accessibility bus, with the
// caret locator's shorter messaging timeout. The accessible's extents are device pixels; `pixelRatio` gives
// the factor to logical pixels. GUI thread only.
class AtspiCaretLocator final : public CaretLocator {
public:
    explicit AtspiCaretLocator(AtspiFocus& focus, std::function<qreal()> pixelRatio = [] { return qreal(1); });

    // A rectangle with a width of at least 0 and a height above 0, else nothing.
    std::optional<QRect> selectionRect() override;

private:
    AtspiFocus& focus_;
    std::function<qreal()> pixelRatio_;
};

} // namespace mendra
