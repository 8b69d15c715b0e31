/*
 * Builds the three-way check on isSameFocus(), so this default never answers `failed`.
 */
#include "capture/PasteFocus.h"

namespace mendra {

FocusCheck PasteFocus::focusCheck()
{
    return isSameFocus() ? FocusCheck::same : FocusCheck::moved;
}

} // namespace mendra
