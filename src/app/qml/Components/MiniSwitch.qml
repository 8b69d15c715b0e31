import QtQuick
import Mendra.Ui

// A drawing of an on/off switch: no action, no animation of its own. A picture that moves it sets `position`
// (0 off, 1 on; a spring may pass 1): the knob slides with it and the track blends between its colours.
Item {
    id: root

    property bool on: false
    property real position: root.on ? 1 : 0
    readonly property var look: Styles.miniSwitch()
    readonly property real blend: Math.max(0, Math.min(1, root.position))

    implicitWidth: root.look.width
    implicitHeight: root.look.height
    Accessible.role: Accessible.CheckBox
    Accessible.checked: root.on

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Qt.rgba(root.look.offTrack.r + (root.look.onTrack.r - root.look.offTrack.r) * root.blend,
                       root.look.offTrack.g + (root.look.onTrack.g - root.look.offTrack.g) * root.blend,
                       root.look.offTrack.b + (root.look.onTrack.b - root.look.offTrack.b) * root.blend, 1)
        antialiasing: true
    }
    Rectangle {
        x: root.look.inset + root.position * (root.width - 2 * root.look.inset - width)
        y: root.look.inset
        width: root.look.knob
        height: root.look.knob
        radius: width / 2
        color: root.look.knobColour
        antialiasing: true
    }
}
