import QtQuick
import Mendra.Ui

// The permission step's looping demonstration: a sentence typed with mistakes in a mock text box, the trigger key
// pressed, the mistakes turning into their fixes, and the "Fixed" badge; a round every 6 s, every picture computed
// from the time since the scene first showed. `seconds` pins one instant; without `animate`, or under reduced
// motion, it shows the still of the finished fix.
Item {
    id: root

    property var caps: []
    // The gesture sentence, first letter upper-cased.
    property string keyLine
    property bool animate: true
    // Seconds since the start to show as a still, or undefined to play.
    property var seconds: undefined
    property bool reduceMotion: false

    property real elapsed: 0
    property double startedAt: Date.now()
    readonly property var scene: FixScenes.demo(root.seconds, root.animate, root.reduceMotion, root.elapsed)

    width: FixScenes.width
    implicitWidth: FixScenes.width
    implicitHeight: column.implicitHeight

    Accessible.role: Accessible.Animation
    Accessible.name: FixScenes.demoLabel(root.keyLine)

    Timer {
        interval: Math.round(1000 / FixScenes.framesPerSecond)
        repeat: true
        running: root.scene.plays && root.visible
        onTriggered: root.elapsed = (Date.now() - root.startedAt) / 1000
    }

    Column {
        id: column
        width: root.width
        spacing: 12

        Eyebrow {
            text: FixScenes.eyebrow
            color: BrandPalette.inkSoft
            Accessible.ignored: true
        }
        Column {
            width: parent.width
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
}
