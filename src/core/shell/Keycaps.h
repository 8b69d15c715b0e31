#pragma once
#include "fix/Settings.h"
#include "triggers/HotkeyCombo.h"
#include "triggers/Trigger.h"

#include <QString>
#include <QStringList>

#include <optional>

// A row of keyboard key caps: their sizes, and the caps that spell a shortcut or the user's trigger.
namespace mendra::Keycaps {

enum class Size { small, medium, large };

struct Metrics {
    double fontSize = 0;
    double minWidth = 0;
    double minHeight = 0;   // 0.92 of the minimum width
    double hPadding = 0;
    double cornerRadius = 0;
    double depth = 0;       // the key's side under its face
    double spacing = 0;     // between caps
    bool operator==(const Metrics&) const = default;
};

Metrics metrics(Size size);

// The caps of a shortcut: its modifiers in the fixed order Control, Option, Shift, Command, whatever order it was
// recorded in, then its key; "Not set" without a shortcut. An Apple keyboard shows the glyphs ⌃ ⌥ ⇧ ⌘, any other
// the names printed on its keys.
QStringList caps(const std::optional<HotkeyCombo>& shortcut, KeyboardKind keyboard);

// The shortcut's text form: the glyphs and the key on an Apple keyboard ("⌃⌥G"), the key names joined by "+"
// elsewhere ("Ctrl+Alt+G").
QString shortcutText(const HotkeyCombo& shortcut, KeyboardKind keyboard);

} // namespace mendra::Keycaps

// The user's current trigger drawn as key caps, with what a screen reader says for the row.
namespace mendra::TriggerCaps {

struct Caps {
    QStringList caps;
    QString label;
    bool operator==(const Caps&) const = default;
};

// `stored` is the stored key trigger, used by the `key` choice; `shortcut` the fix shortcut, used by `off`.
Caps forTrigger(TapTrigger tap, const std::optional<HotkeyCombo>& shortcut, const TriggerSpec& stored,
                const KeyboardLayout& layout, KeyboardKind keyboard);

} // namespace mendra::TriggerCaps
