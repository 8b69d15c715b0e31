import QtQuick
import Mendra.Ui

// The user's trigger as key caps: `tap` is the stored choice ("section", "option", "command", "off", "key");
// `shortcut` ({key, modifiers}, or null for none) is the fix shortcut drawn when the trigger is off, undefined for
// the stored one. The stored key, the shortcut and the keyboard are followed as they change.
Keycaps {
    id: root

    property string tap: "key"
    property var shortcut: undefined

    caps: texts.caps
    label: texts.label
    face: BrandPalette.paperDeep
    pressed: -1

    KeyCapTexts {
        id: texts
        tap: root.tap
        shortcut: root.shortcut
    }
}
