#include "capture/BoundPasteFocus.h"

namespace mendra {

BoundPasteFocus::BoundPasteFocus(FocusIdentity bound, std::function<std::optional<FocusIdentity>()> current,
                                 std::function<std::optional<qint32>()> frontmost,
                                 std::function<std::optional<QString>()> readValue,
                                 std::function<std::optional<QString>()> readSelectedText)
    : bound_(std::move(bound)), current_(std::move(current)), frontmost_(std::move(frontmost)),
      readValue_(std::move(readValue)), readSelectedText_(std::move(readSelectedText))
{
}

FocusCheck BoundPasteFocus::focusCheck()
{
    const std::optional<FocusIdentity> now = current_ ? current_() : std::nullopt;
    if (!now)
        return FocusCheck::failed;
    if (now->pid != bound_.pid)
        return FocusCheck::moved;
    return now->element == bound_.element ? FocusCheck::same : FocusCheck::moved;
}

FocusCheck BoundPasteFocus::appCheck()
{
    const std::optional<qint32> front = frontmost_ ? frontmost_() : std::nullopt;
    if (!front)
        return FocusCheck::failed;
    return *front == bound_.pid ? FocusCheck::same : FocusCheck::moved;
}

bool BoundPasteFocus::isSameFocus()
{
    return focusCheck() == FocusCheck::same;
}

std::optional<QString> BoundPasteFocus::value()
{
    return readValue_ ? readValue_() : std::nullopt;
}

std::optional<QString> BoundPasteFocus::axSelectedText()
{
    return readSelectedText_ ? readSelectedText_() : std::nullopt;
}

std::optional<qint32> BoundPasteFocus::program()
{
    return bound_.pid > 0 ? std::optional<qint32>(bound_.pid) : std::nullopt;
}

} // namespace mendra
