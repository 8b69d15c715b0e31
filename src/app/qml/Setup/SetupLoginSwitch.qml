import QtQuick
import Mendra.Ui

// The done step's switch for starting at login: its label, then a small switch in the accent colour, centred.
// `toggle` is the launch-at-login switch's model ({label, on}); without one the row shows `label`, off.
Item {
    id: root

    property QtObject toggle: null
    property string label: root.toggle ? root.toggle.label : ""
    readonly property bool on: root.toggle ? root.toggle.on : false

    implicitHeight: Math.max(caption.implicitHeight, knob.implicitHeight)

    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8

        Text {
            id: caption
            anchors.verticalCenter: parent.verticalCenter
            text: root.label
            font.family: "Geist"
            font.pixelSize: 13
            color: BrandPalette.inkSoft
        }
        MiniSwitch {
            id: knob
            objectName: "loginSwitch"
            anchors.verticalCenter: parent.verticalCenter
            on: root.on
            activeFocusOnTab: true
            Accessible.name: root.label
            Accessible.checkable: true
            Accessible.focusable: true
            Accessible.onToggleAction: knob.flip()
            Accessible.onPressAction: knob.flip()
            Keys.onSpacePressed: knob.flip()

            function flip() {
                if (root.toggle)
                    root.toggle.on = !root.toggle.on
            }

            MouseArea {
                anchors.fill: parent
                anchors.margins: -4
                onClicked: knob.flip()
            }
        }
    }
}
