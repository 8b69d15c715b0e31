import QtQuick
import Mendra.Ui

// The user's trigger as key caps: `tap` is the stored choice ("section", "option", "command", "off", "key");
// `shortcut` ({key, modifiers} or null) is the fix shortcut, drawn when the trigger is off. The stored key and
// the keyboard are read as the caps are made.
Keycaps {
    id: root

    property string tap: "key"
    property var shortcut: null
    readonly property var trigger: KeyCapTexts.triggerCaps(root.tap, root.shortcut)

    caps: root.trigger.caps
    label: root.trigger.label
    face: BrandPalette.paperDeep
    pressed: -1
}
