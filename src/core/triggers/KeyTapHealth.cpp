/*
 * Folds the outcome of setting up a tap into one flag and derives from it the message to show, or
 * none.
 */
#include "triggers/KeyTapHealth.h"

namespace mendra::KeyTapHealth {

bool installed(bool tapCreated, bool sourceCreated, bool enabled)
{
    return tapCreated && sourceCreated && enabled;
}

std::optional<QString> problem(TapTrigger trigger, KeyboardFamily layout, bool installed, bool trusted)
{
    if (trigger != TapTrigger::section || !trusted || installed)
        return std::nullopt;
    return QStringLiteral("The ") + sectionKeyName(layout) + QStringLiteral(" key is not working.");
}

AfterDisable afterDisable(bool reenabled, TapTrigger trigger, KeyboardFamily layout, bool trusted)
{
    // The outcome of re-enabling is passed as the installed flag, so both fields of the result
    // agree.
    return {reenabled, problem(trigger, layout, reenabled, trusted)};
}

} // namespace mendra::KeyTapHealth
