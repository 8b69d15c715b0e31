/*
 * Probes the current shortcut and, when it is taken, goes through the candidates in order until
 * one is free. The result keeps the taken shortcut and the reason, from which message() builds its
 * text through takenText().
 */
#include "triggers/ShortcutConflict.h"

namespace mendra {

QString ShortcutCheck::message(KeyboardKind kind) const
{
    return ShortcutConflict::takenText(taken, reason, kind);
}

namespace ShortcutConflict {

QString takenText(const HotkeyCombo& combo, HotkeyAvailability reason, KeyboardKind kind)
{
    const QString by = reason == HotkeyAvailability::takenBySystem ? QStringLiteral("a desktop shortcut")
                                                                   : QStringLiteral("another app");
    return combo.displayText(kind) + QStringLiteral(" is already used by ") + by + u'.';
}

std::optional<ShortcutCheck> check(const std::optional<HotkeyCombo>& current, const QList<HotkeyCombo>& candidates,
                                   const Probe& probe)
{
    if (!current)
        return std::nullopt;
    const HotkeyAvailability availability = probe(*current);
    if (availability != HotkeyAvailability::takenBySystem && availability != HotkeyAvailability::takenByApp)
        return std::nullopt;
    // The suggestion starts empty and stays so when no candidate probes free.
    ShortcutCheck result{*current, availability, std::nullopt};
    for (const HotkeyCombo& candidate : candidates) {
        // The comparison comes first, so the current shortcut is not probed again. A candidate
        // with an unknown state is passed over.
        if (candidate != *current && probe(candidate) == HotkeyAvailability::free) {
            result.suggestion = candidate;
            break;
        }
    }
    return result;
}

} // namespace ShortcutConflict
} // namespace mendra
