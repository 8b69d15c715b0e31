/*
 * Compares the process in front with the stored pid afresh on every call. isSameFocus() narrows
 * that answer to a bool, so `failed` counts as not the same.
 */
#include "capture/ProcessFocus.h"

namespace mendra {

ProcessFocus::ProcessFocus(qint32 pid, std::function<std::optional<qint32>()> frontmost)
    : pid_(pid), frontmost_(std::move(frontmost))
{
}

FocusCheck ProcessFocus::focusCheck()
{
    // A missing callback counts as a front process that cannot be told.
    const std::optional<qint32> front = frontmost_ ? frontmost_() : std::nullopt;
    if (!front)
        return FocusCheck::failed;
    return *front == pid_ ? FocusCheck::same : FocusCheck::moved;
}

bool ProcessFocus::isSameFocus()
{
    return focusCheck() == FocusCheck::same;
}

} // namespace mendra
