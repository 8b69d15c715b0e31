import QtQuick
import Mendra.Ui

// A drawing of an on/off switch: no action, no animation.
Item {
    id: root

    property bool on: false
    readonly property var look: Styles.miniSwitch()

    implicitWidth: root.look.width
    implicitHeight: root.look.height
    Accessible.role: Accessible.CheckBox
    Accessible.checked: root.on

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: root.on ? root.look.onTrack : root.look.offTrack
        antialiasing: true
    }
    Rectangle {
        x: root.on ? root.width - root.look.inset - width : root.look.inset
        y: root.look.inset
        width: root.look.knob
        height: root.look.knob
        radius: width / 2
        color: root.look.knobColour
        antialiasing: true
    }
}
