import QtQuick
import Mendra.Ui

// The done step's picture, played once over 1.32 s: the demonstration sentence whole with its typos marked, the
// trigger key pressed once, the typos healing one after another, the "Fixed" badge. `progress` pins one moment;
// every word has settled at 1.
Item {
    id: root

    property var caps: []
    property string keyLine
    // A fixed progress from 0 to 1, or undefined to play once when first on screen.
    property var progress: undefined
    property bool reduceMotion: false

    readonly property var scene: FixScenes.heal(play.shown)

    width: FixScenes.width
    implicitWidth: FixScenes.width
    implicitHeight: column.implicitHeight

    Accessible.role: Accessible.Animation
    Accessible.name: FixScenes.healLabel(root.keyLine)

    PlayOnce {
        id: play
        duration: FixScenes.healDuration
        fixed: root.progress
        systemReduceMotion: root.reduceMotion
    }

    Column {
        id: column
        width: root.width
        spacing: 16

        MockTextBox {
            objectName: "textBox"
            width: parent.width
            words: root.scene.words
        }
        KeyRow {
            width: parent.width
            caps: root.caps
            keyLine: root.keyLine
            keyDown: root.scene.keyDown
            badgeOpacity: root.scene.badgeOpacity
            badgeX: root.scene.badgeX
        }
    }
}
