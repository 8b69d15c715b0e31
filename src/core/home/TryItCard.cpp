/*
 * Joins one fixed opening to the ending that fits the trigger: the stored key, a tap, a recorded
 * shortcut, or a request to set one. The practice sentence and its typos come from the same
 * English sample, so they belong together.
 */
#include "home/TryItCard.h"

#include "setup/TrySample.h"

namespace mendra::TryItCard {

QString linePrefix()
{
    return QStringLiteral("Select text in any app, or put your cursor in the box you are typing in, then ");
}

QString line(TapTrigger tap, const KeyboardLayout& layout, const std::optional<QString>& shortcutText,
             const TriggerSpec& keyTrigger, KeyboardKind keyboard)
{
    // The key choice is settled first, as its wording comes from keyTrigger and not from the tap.
    if (tap == TapTrigger::key)
        return linePrefix() + keyTrigger.instruction(keyboard, layout) + QLatin1Char('.');
    if (const auto phrase = tap.instruction(layout, keyboard))
        return linePrefix() + *phrase + QLatin1Char('.');
    if (shortcutText)
        return linePrefix() + QStringLiteral("press ") + *shortcutText + QLatin1Char('.');
    return linePrefix() + QStringLiteral("set a shortcut in Settings.");
}

QString sentence()
{
    return TrySample(TrySample::en).text();
}

QStringList typos()
{
    return TrySample(TrySample::en).typos();
}

} // namespace mendra::TryItCard
