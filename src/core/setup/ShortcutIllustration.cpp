/*
 * Derives the shortcut picture's contents from the struct's values and the flow as it is at each
 * call. A candidate being recorded takes precedence over the current key throughout. The card's
 * entries take their emphasis from `marked`, and the screen reader text is assembled from the same
 * line and entries that the picture uses.
 */
#include "setup/ShortcutIllustration.h"

#include "setup/SetupCopy.h"

#include <QStringList>

namespace mendra {

std::optional<TriggerSpec> ShortcutIllustration::marked(const SetupFlow& flow) const
{
    if (const auto& candidate = flow.recorder().candidate)
        return candidate;
    if (current)
        return current;
    // The section choice is stored without a key spec, so its spec is supplied here for the card
    // to emphasise.
    if (stored == TapTrigger::section)
        return TriggerSpec::section();
    return std::nullopt;
}

QString ShortcutIllustration::shownLine(const SetupFlow& flow) const
{
    return SetupCopy::shownTrigger(flow.recorder().candidate, current, stored, layout, keyboard);
}

std::optional<TriggerSpec> ShortcutIllustration::bigCap(const SetupFlow& flow) const
{
    const auto& candidate = flow.recorder().candidate;
    // Unlike `marked`, this has no section fallback: a stored section choice without candidate or
    // current key yields nothing.
    return candidate ? candidate : current;
}

QList<ShortcutIllustration::GoodKey> ShortcutIllustration::goodKeys(const SetupFlow& flow) const
{
    const bool section = layout.family == KeyboardFamily::iso || flow.sectionPressed();
    const auto emphasised = marked(flow);
    QList<GoodKey> keys;
    for (const TriggerSpec& spec : TriggerShortlist::ranked(keyboard, flow.f18Detected(), section)) {
        keys.append({spec, spec.keyName(keyboard, layout), spec.instruction(keyboard, layout), modeVerb(spec.mode),
                     spec.sameKey(emphasised)});
    }
    return keys;
}

QString ShortcutIllustration::cardTitle()
{
    return QStringLiteral("Good keys on this keyboard");
}

QString ShortcutIllustration::accessibilityLabel(const SetupFlow& flow) const
{
    QStringList keys;
    for (const GoodKey& key : goodKeys(flow))
        keys.append(key.label);
    QString label = SetupCopy::capitalised(shownLine(flow)) + QStringLiteral(".");
    // Labels "a" and "b" add " Good keys on this keyboard: a, b."; an empty list leaves just the
    // instruction.
    if (!keys.isEmpty())
        label += QStringLiteral(" ") + cardTitle() + QStringLiteral(": ") + keys.join(QStringLiteral(", "))
            + QStringLiteral(".");
    return label;
}

} // namespace mendra
