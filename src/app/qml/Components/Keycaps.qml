import QtQuick
import Mendra.Ui

// A row of keyboard key caps; the cap at `pressed` is drawn held down. One element for screen readers: `label`.
Item {
    id: root

    property var caps: []
    property string label
    // "small", "medium" or "large".
    property string size: "medium"
    // The position of the pressed cap; -1 (or any position outside the caps) presses nothing.
    property int pressed: -1
    property color face: BrandPalette.paperDeep
    readonly property var metrics: Styles.keycap(root.size)

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight

    Accessible.role: Accessible.StaticText
    Accessible.name: root.label

    Row {
        id: row
        spacing: root.metrics.spacing

        Repeater {
            model: root.caps.length

            delegate: Item {
                id: cap

                required property int index
                readonly property bool down: cap.index === root.pressed
                readonly property real faceWidth: Math.max(root.metrics.minWidth, glyph.implicitWidth)
                                                  + 2 * root.metrics.hPadding
                readonly property real faceHeight: Math.max(root.metrics.minHeight, glyph.implicitHeight)

                width: cap.faceWidth
                height: cap.faceHeight + root.metrics.depth
                Accessible.ignored: true

                // The side of the key, showing under an unpressed face.
                Rectangle {
                    y: root.metrics.depth
                    width: cap.faceWidth
                    height: cap.faceHeight
                    radius: root.metrics.cornerRadius
                    color: BrandPalette.line
                    antialiasing: true
                }
                Rectangle {
                    y: cap.down ? root.metrics.depth : 0
                    width: cap.faceWidth
                    height: cap.faceHeight
                    radius: root.metrics.cornerRadius
                    color: cap.down ? BrandPalette.line : root.face
                    antialiasing: true

                    Text {
                        id: glyph
                        anchors.centerIn: parent
                        text: root.caps[cap.index]
                        font.family: "Geist"
                        font.pixelSize: root.metrics.fontSize
                        font.weight: Font.Medium
                        color: BrandPalette.ink
                        Accessible.ignored: true
                    }
                }
            }
        }
    }
}
