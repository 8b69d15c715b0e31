/*
 * Reads the focused element's selection and character count, measures the selection's ends and
 * divides the rectangle by the pixel ratio; a failed read gives nothing.
 */
#include "accessibility/AtspiCaretLocator.h"

#include "accessibility/AtspiConnection.h"
#include "accessibility/AtspiFocus.h"

#include <cmath>

namespace mendra {

AtspiCaretLocator::AtspiCaretLocator(AtspiFocus& focus, std::function<qreal()> pixelRatio)
    : focus_(focus), pixelRatio_(std::move(pixelRatio))
{
}

std::optional<QRect> AtspiCaretLocator::selectionRect()
{
    MessagingTimeout bound(MessagingTimeout::caretMs);
    const AtspiElement focused = focus_.focusedElement();
    if (!focused)
        return std::nullopt;
    const AtspiElement::TextState state = focused.textState();
    if (!state.selection || !state.count)
        return std::nullopt;
    // From the selection's ends: a long selection measured whole keeps its program busy for seconds.
    const auto rect = focused.endsExtents(*state.selection, *state.count);
    // A caret may have no width, so only the height must be positive.
    if (!rect || rect->width() < 0 || rect->height() <= 0)
        return std::nullopt;
    const qreal ratio = pixelRatio_();
    // A ratio of zero or below cannot divide, so the rectangle stays in device pixels.
    if (ratio <= 0 || ratio == 1)
        return rect;
    // Sizes round up so a thin caret keeps its width: at ratio 2, x 101 and width 1 become 50 and
    // 1.
    return QRect(int(std::floor(rect->x() / ratio)), int(std::floor(rect->y() / ratio)),
                 int(std::ceil(rect->width() / ratio)), int(std::ceil(rect->height() / ratio)));
}

} // namespace mendra
